#include <iostream>

#include "console/item_reader.h"
#include "programs/game_session.h"

namespace terno {

std::vector<std::filesystem::path> helpFileDirectories() {
  std::vector<std::filesystem::path> directories = {std::filesystem::path(".")};
  // An installed tree may have been moved or installed under another prefix: look beside the
  // program first, then where it was configured to be installed.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    directories.push_back(program.parent_path().parent_path() / TERNO_RELATIVE_DATA_DIR);
  }
  directories.emplace_back(TERNO_DATA_DIR);
  return directories;
}

GameSession::GameSession(Edition edition, Host& host, const ScreenFactory& makeScreen,
                         std::vector<std::filesystem::path> searchDirectories)
    : settings(GameSettings::startValues(edition)),
      console(host, std::move(searchDirectories)),
      speaker(host),
      screen(makeScreen(console, settings, state)),
      sound(speaker, settings),
      menus(MenuContext{console, settings, state, speaker, edition}),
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
  } catch (const std::exception& error) {
    failure = error.what();
    status = 1;
  }
  if (!failure.empty()) std::cerr << programName << ": " << failure << '\n';
  return status;
}

}  // namespace terno
