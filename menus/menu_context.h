#pragma once
// What every text-screen menu works with: the console it draws on, the settings it changes, the
// speaker for the error tone, and which edition it runs in (the graphics edition colours its
// menus, the text edition keeps one colour). The game's state is not among them: the menus
// answer the game with what they decided (MenuResult) and never write its record.

#include "console/console.h"
#include "model/game_state.h"
#include "sound/speaker.h"

namespace terno {

struct MenuContext {
  Console& console;
  GameSettings& settings;
  Speaker& speaker;
  Edition edition;

  bool graphics() const { return edition == Edition::kGraphics; }
};

}  // namespace terno
