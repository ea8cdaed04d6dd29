#pragma once
// The escape menu, the player's way out of a running game: the help menu, the game setup
// menus, the game variables form, back to the game, or out of the program.

#include "menus/help_pages.h"
#include "menus/menu_context.h"

namespace terno {

// Returns after items 1 to 4 (once the chosen screen has been used); item 5 ends the program
// through exitToSystem.
void runEscapeMenu(MenuContext& menu, HelpPages& pages);

}  // namespace terno
