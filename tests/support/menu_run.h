#pragma once
// One edition's menus on the headless host, with the shared records they change, for the menu
// scenarios. The help pages come from the game's own data directory unless a test names others.

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "menus/menus.h"
#include "model/game_state.h"
#include "platform/headless/headless_host.h"
#include "screen_fixture.h"
#include "sound/speaker.h"

namespace terno::testing_support {

struct MenuRun {
  explicit MenuRun(Edition edition = Edition::kText,
                   std::vector<std::filesystem::path> helpDirectories = {TERNO_HELP_DATA})
      : console(host, std::move(helpDirectories)),
        settings(GameSettings::startValues(edition)),
        speaker(host),
        menus(MenuContext{console, settings, speaker, edition}) {
    setGameFunctionKeys(console);  // as start-up leaves them
    // The titles of the screens in the order they were shown, read whenever a menu asks for a
    // key.
    host.setPollObserver([this] {
      const std::string title = trimRight(host.textAt(2, 3, 78));
      const std::size_t first = title.find_first_not_of(' ');
      const std::string shown = first == std::string::npos ? "" : title.substr(first);
      if (titles.empty() || titles.back() != shown) titles.push_back(shown);
    });
  }

  MenuContext& menu() { return menus.context(); }
  std::vector<std::string> screen() const { return screenRegion(host, 1, kScreenRows, 1); }

  HeadlessHost host;
  Console console;
  GameSettings settings;
  GameState state;
  Speaker speaker;
  Menus menus;
  std::vector<std::string> titles;
};

}  // namespace terno::testing_support
