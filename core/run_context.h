#pragma once
// The context of one run: the edition, the two shared records and the services the game
// reaches the machine through. main() builds it once; every part of the core takes it by
// reference.

#include "console/console.h"
#include "menus/menus.h"
#include "model/edition_screen.h"
#include "model/game_state.h"
#include "sound/sound_cues.h"

namespace terno {

struct RunContext {
  Edition edition;
  GameSettings& settings;
  GameState& state;
  Console& console;
  EditionScreen& screen;
  SoundCues& sound;
  Menus& menus;
};

}  // namespace terno
