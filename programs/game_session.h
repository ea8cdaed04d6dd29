#pragma once
// GameSession: one run of an edition, wired together. It owns the two shared records and every
// service the game uses, built on the host it is given; the programs run it on a real host and
// the scenario tests on the headless one.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console/console.h"
#include "core/main_loop.h"
#include "core/run_context.h"
#include "menus/menus.h"
#include "sound/sound_cues.h"
#include "sound/speaker.h"

namespace terno {

using ScreenFactory = std::function<std::unique_ptr<EditionScreen>(
    Console& console, const GameSettings& settings, GameState& state)>;

// Where the help files are looked for, in order: TERNO_DATA_DIR when it is set; beside the
// program; the share tree relative to the program's directory (share/terno, and
// share/games/terno where the build knows that layout); the configured data directory; the
// current directory.
std::vector<std::filesystem::path> helpFileDirectories();

class GameSession {
 public:
  GameSession(Edition edition, Host& host, const ScreenFactory& makeScreen,
              std::vector<std::filesystem::path> searchDirectories = helpFileDirectories());
  GameSession(const GameSession&) = delete;  // every member refers to the others
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  // Start-up and the main loop; ends only by an exception (ExitToSystem, HostShutdown, a
  // FileError, or the headless host's ScriptFinished).
  [[noreturn]] void run();

  GameSettings settings;
  GameState state;
  Console console;
  Speaker speaker;
  std::unique_ptr<EditionScreen> screen;
  SoundCues sound;
  Menus menus;
  RunContext context;
};

// Runs body and turns every way out into an exit status. The host lives inside body, so by the
// time a message is printed the terminal has been restored.
int runProgram(const char* programName, const std::function<void()>& body);

}  // namespace terno
