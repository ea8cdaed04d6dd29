#pragma once
// The context of one run: the edition, the two shared records, the services the game reaches
// the machine through, and the options of the command line. main() builds it once; every part
// of the core takes it by reference.

#include <memory>

#include "console/console.h"
#include "core/game_options.h"
#include "engine/strong_choice.h"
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
  // The strong computer of the run, made when it is first asked for a play or a hint, with the
  // book read then (core/strong_opponent.h). It keeps its tables and what it knows of the game
  // in play from one choice to the next.
  std::unique_ptr<StrongComputer> strongComputer{};
};

}  // namespace terno
