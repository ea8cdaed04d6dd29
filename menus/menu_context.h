#pragma once
// What every text-screen menu works with: the console it draws on, the settings and state it
// changes, the speaker for the error tone, and which edition it runs in (the graphics edition
// colours its menus, the text edition keeps one colour).

#include "console/console.h"
#include "model/game_state.h"
#include "sound/speaker.h"

namespace terno {

struct MenuContext {
  Console& console;
  GameSettings& settings;
  GameState& state;
  Speaker& speaker;
  Edition edition;

  bool graphics() const { return edition == Edition::kGraphics; }
};

}  // namespace terno
