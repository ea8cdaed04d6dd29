#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/item_reader.h"
#include "platform/shown_text.h"
#include "programs/game_session.h"

namespace terno {

std::vector<std::filesystem::path> helpFileDirectories() {
  std::vector<std::filesystem::path> directories;
  // Where the user says they are.
  if (const char* chosen = std::getenv("TERNO_DATA_DIR"); chosen != nullptr && *chosen != '\0') {
    directories.emplace_back(chosen);
  }
  // The program's own: beside it, as a built program may have them, or in the share tree of
  // the prefix it was installed under, which may have been moved since or be another than the
  // configured one.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path programDirectory = program.parent_path();
    directories.push_back(programDirectory);
    directories.push_back(programDirectory.parent_path() / TERNO_RELATIVE_DATA_DIR);
#ifdef TERNO_RELATIVE_GAMES_DATA_DIR
    directories.push_back(programDirectory.parent_path() / TERNO_RELATIVE_GAMES_DATA_DIR);
#endif
  }
  // Where it was configured to be installed.
  directories.emplace_back(TERNO_DATA_DIR);
  // Last, so that a stray file where the game happens to be started cannot stand in for the
  // installed ones.
  directories.emplace_back(".");
  return directories;
}

GameSession::GameSession(Edition edition, Host& host, const ScreenFactory& makeScreen,
                         std::vector<std::filesystem::path> searchDirectories)
    : settings(GameSettings::startValues(edition)),
      console(host, std::move(searchDirectories)),
      speaker(host),
      screen(makeScreen(console, settings, state)),
      sound(speaker, settings),
      menus(MenuContext{console, settings, speaker, edition}),
      context{edition, settings, state, console, *screen, sound, menus} {}

GameSession::~GameSession() = default;

void GameSession::run() {
  startUp(context);
  runMainLoop(context);
}

int runProgram(const char* programName, const std::function<void()>& body) {
  std::string failure;
  int status = 0;
  try {
    body();
  } catch (const ExitToSystem&) {
    status = 0;
  } catch (const HostShutdown& shutdown) {
    failure = shutdown.what();
    status = shutdown.exitStatus();
  } catch (const FileError& error) {
    failure = error.what();
    status = 1;
  } catch (const std::bad_alloc& error) {
    // Before the game starts (the host, the screens, the strong computer's tables): the game
    // cannot be played without them, and the message says what was missing.
    failure = std::string("not enough memory (") + error.what() + ")";
    status = 1;
  } catch (const std::exception& error) {
    failure = error.what();
    status = 1;
  }
  // The parts that came from outside are escaped where they were put in; this keeps whatever
  // else a library's message carries from reaching the terminal raw, on one line.
  constexpr std::size_t kLongestMessage = 2000;
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", programName, shownText(failure, kLongestMessage).c_str());
  }
  return status;
}

}  // namespace terno
