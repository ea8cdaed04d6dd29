#pragma once
// The context of one run: the edition, the two shared records, the services the game reaches
// the machine through, and the options of the command line. main() builds it once; every part
// of the core takes it by reference.

#include "console/console.h"
#include "core/game_options.h"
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
  GameOptions options{};  // from the command line; the classic game without one
};

}  // namespace terno
