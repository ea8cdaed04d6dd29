// From a game into the menus and back: the game screen left and rebuilt from the state, or not
// rebuilt when a menu asked for a new game or match, or when the end-of-game prompt waits; and
// what the menus decided, handed to the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/recording_screen.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using testing_support::RecordingScreen;

struct GameInProgress {
  GameInProgress()
      : session(Edition::kText, host,
                [this](Console&, const GameSettings&, GameState& state) {
                  auto screen = std::make_unique<RecordingScreen>(state);
                  recording = screen.get();
                  return screen;
                },
                {TERNO_HELP_DATA}) {
    setGameFunctionKeys(session.console);
    GameState& state = session.state;
    state.cells[3] = kMarkX;
    state.cells[14] = kMarkO;
    state.cells[27] = kMarkX;
    state.cells[5] = kMarkO;
    state.linesX = 2;
    state.moveNumber = 6;
    state.secondsLeftX = 101;
    state.secondsLeftO = 77;
  }

  MenuResult openMenus(const std::string& key) { return openMenusFromGame(session.context, key); }

  std::vector<std::string> log() const {
    std::vector<std::string> calls;
    for (const testing_support::ScreenCall& c : recording->calls()) calls.push_back(c.call);
    return calls;
  }

  HeadlessHost host;
  RecordingScreen* recording = nullptr;  // set while the session is built
  GameSession session;
};

struct RebuildCase {
  const char* name;
  short variation;
  std::string panel;  // what the variation's panel is rebuilt with; empty for none
};

class RebuildAfterTheMenus : public testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildAfterTheMenus, RestoresMarksInCellOrderTheLineCountsAndThePanel) {
  GameInProgress game;
  game.session.settings.gameVariation = GetParam().variation;
  game.session.settings.playsPerPlayer = 8;
  game.host.keys("4");
  EXPECT_EQ(game.openMenus("\x1B"), MenuResult::kKeepPlaying);
  std::vector<std::string> expected = {"leaveGameScreen", "enterGameScreen",  "drawGameScreen",
                                       "drawMark 3 1",    "drawMark 5 4",     "drawMark 14 4",
                                       "drawMark 27 1",   "showLineCount X 2"};
  if (!GetParam().panel.empty()) expected.push_back(GetParam().panel);
  EXPECT_EQ(game.log(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variations, RebuildAfterTheMenus,
    testing::Values(RebuildCase{"FillTheCube", kVariationFillCube, ""},
                    RebuildCase{"Timed", kVariationTimed, "showClockPanel 101 77"},
                    // Plays left: 8 less the pairs of plays made before move 6.
                    RebuildCase{"LimitedPlays", kVariationLimitedPlays, "showPlaysPanel 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenusFromGame, TheKeyChoosesTheScreen) {
  {
    GameInProgress game;  // F1: the help menu, whose item 3 goes straight back to the game
    game.host.keys("3");
    EXPECT_EQ(game.openMenus("\xB1"), MenuResult::kKeepPlaying);
    EXPECT_TRUE(game.host.scriptDone());
    EXPECT_EQ(game.log().at(2), "drawGameScreen");
  }
  {
    GameInProgress game;  // F10: pages 1 and 2, one key each
    std::vector<std::string> titles;
    game.host.check([&] { titles.push_back(game.host.textAt(2, 10, 70)); }).keys("a");
    game.host.check([&] { titles.push_back(game.host.textAt(2, 10, 70)); }).keys("b");
    EXPECT_EQ(game.openMenus("\xB2"), MenuResult::kKeepPlaying);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("NOUGHTS AND CROSSES"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("KEYS"), std::string::npos) << titles[1];
    EXPECT_EQ(game.log().at(2), "drawGameScreen");
  }
}

TEST(MenusFromGame, ARequestFromTheMenusReturnsWithoutARebuild) {
  GameInProgress game;
  // Escape menu, variations: the timed variation, Beginner, 5 games.
  game.host.keys("2").key(scanKey(scan::kDown)).key(kEnterKey).key(kEnterKey).key(kEnterKey);
  EXPECT_EQ(game.openMenus("\x1B"), MenuResult::kNewGame);
  EXPECT_EQ(game.log(), (std::vector<std::string>{"leaveGameScreen", "enterGameScreen"}));
  EXPECT_EQ(game.session.settings.gameVariation, kVariationTimed);
}

TEST(MenusFromGame, AtTheEndOfGamePromptNothingIsRebuilt) {
  GameInProgress game;
  game.session.state.awaitingStart = 1;
  game.host.keys("4");
  EXPECT_EQ(game.openMenus("\x1B"), MenuResult::kKeepPlaying);
  EXPECT_EQ(game.log(), (std::vector<std::string>{"leaveGameScreen", "enterGameScreen"}));
}

// "5 - Exit to DOS" ends the program on the cleared screen it leaves: the game screen is not
// entered again, and no loop of the game sees a result it could fail to act on.
TEST(MenusFromGame, ExitToDosEndsTheProgramThere) {
  GameInProgress game;
  game.host.keys("5");
  EXPECT_THROW(static_cast<void>(game.openMenus("\x1B")), ExitToSystem);
  EXPECT_EQ(game.log(), std::vector<std::string>{"leaveGameScreen"});
  EXPECT_EQ(testing_support::trimRight(game.host.textAt(1, 1, 80)), "");
}

// The same on the text edition's own screen: what stood before the menus stands after them.
TEST(MenusFromGame, TheTextEditionsScreenComesBackAsItWas) {
  HeadlessHost host;
  GameSession session(Edition::kText, host,
                      [](Console& console, const GameSettings& settings, GameState& state) {
                        return std::make_unique<TextEditionScreen>(console, settings, state);
                      },
                      {TERNO_HELP_DATA});
  setGameFunctionKeys(session.console);
  session.console.setColor(15, 0, 0);
  session.settings.gameVariation = kVariationLimitedPlays;
  GameState& state = session.state;
  EditionScreen& screen = *session.screen;
  screen.enterGameScreen();
  screen.drawGameScreen();
  for (const short cell : {1, 14, 22}) {
    state.cells[cell] = cell == 14 ? kMarkO : kMarkX;
    screen.drawMark(cell, state.cells[cell]);
  }
  state.linesO = 1;
  screen.showLineCount(Side::O, 1);
  state.moveNumber = 4;
  screen.showPlaysPanel(session.settings.playsPerPlayer - 1);
  const TextScreen before = host.display().text;

  host.keys("3");  // the escape menu's item 3, the variables form, then Enter
  host.key(kEnterKey);
  EXPECT_EQ(openMenusFromGame(session.context, "\x1B"), MenuResult::kKeepPlaying);
  EXPECT_TRUE(host.scriptDone());
  EXPECT_EQ(host.display().text.cells, before.cells);
}

}  // namespace
}  // namespace terno
