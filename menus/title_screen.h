#pragma once
// The graphics edition's opening screen: three nested double-line frames, the game's name in a
// small shadowed box, the notice and credits, and two rows of arrows running towards and away
// from the credits panel. It follows the time of day, eight changes of its text in all, and a
// key ends it only in its last three seconds.

#include <string>

#include "menus/menu_context.h"

namespace terno {

// Draws the title, animates it and returns when its time is up or a key came in its last
// phase. Returns that key, which goes no further, or nothing when the time ran out. Leaves the
// drawing on the screen and the colours at 15 on 0.
std::string showTitleScreen(MenuContext& menu);

// Draws the arrow pattern of marqueePhase (1..4) on both arrow rows of row 17, left and right
// of the credits panel, and advances the phase, after 4 back to 1.
void stepTitleMarquee(Console& console, int& marqueePhase);

}  // namespace terno
