// From a game into the menus and back: the game screen left and rebuilt from the state, or not
// rebuilt when a menu asked for a new game or match, or when the end-of-game prompt waits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

// An edition screen that writes down what it is asked to do.
class RecordingScreen final : public EditionScreen {
 public:
  explicit RecordingScreen(std::vector<std::string>& log) : log_(log) {}

  void enterGameScreen() override { log_.push_back("enter"); }
  void leaveGameScreen() override { log_.push_back("leave"); }
  void clearGameScreen() override { log_.push_back("clear"); }
  void drawIntro(const std::function<void(int)>&) override {}
  void drawGameScreen() override { log_.push_back("board"); }
  void showCursor() override { cursorShown_ = true; }
  void hideCursor() override { cursorShown_ = false; }
  void drawMark(int cell, short mark) override {
    log_.push_back("mark " + std::to_string(cell) + " " + std::to_string(mark));
  }
  void setLineHighlight(const std::array<short, 3>&, bool) override {}
  void showStatus(std::string_view, std::optional<std::string_view>) override {}
  void clearStatus() override {}
  void showLineCount(short side, int count) override {
    log_.push_back("lines " + std::to_string(side) + " " + std::to_string(count));
  }
  void swapTurnHighlight() override {}
  void removeTurnHighlight() override {}
  void showClockPanel(int secondsX, int secondsO) override {
    log_.push_back("clocks " + std::to_string(secondsX) + " " + std::to_string(secondsO));
  }
  void showClock(short, int) override {}
  void showTimeExpired() override {}
  void clearClockPanel() override {}
  void showPlaysPanel(int playsLeft) override {
    log_.push_back("plays " + std::to_string(playsLeft));
  }
  void showPlaysLeft(int) override {}
  void clearPlaysPanel() override {}
  void showLineCheck(int) override {}
  void clearLineChecks() override {}
  void showGamesWon(short, int) override {}
  void showCatsGames(int) override {}
  void showGameResult(GameResult) override {}
  void showMatchResult(short) override {}
  void clearPromptLines() override {}
  void showTuneCheck(int) override {}
  void showStartPrompt(bool) override {}
  void animateResultFrame() override {}

 private:
  std::vector<std::string>& log_;
};

struct GameInProgress {
  GameInProgress()
      : session(Edition::kText, host,
                [this](Console&, const GameSettings&, GameState&) {
                  return std::make_unique<RecordingScreen>(log);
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

  void openMenus(const std::string& key) {
    session.state.lastKey = key;
    openMenusFromGame(session.context);
  }

  std::vector<std::string> log;
  HeadlessHost host;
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
  game.openMenus("\x1B");
  std::vector<std::string> expected = {"leave",    "enter",     "board",     "mark 3 1",
                                       "mark 5 4", "mark 14 4", "mark 27 1", "lines 1 2"};
  if (!GetParam().panel.empty()) expected.push_back(GetParam().panel);
  EXPECT_EQ(game.log, expected);
  EXPECT_EQ(game.session.state.newGameRequested + game.session.state.newMatchRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variations, RebuildAfterTheMenus,
    testing::Values(RebuildCase{"FillTheCube", kVariationFillCube, ""},
                    RebuildCase{"Timed", kVariationTimed, "clocks 101 77"},
                    // Plays left: 8 less the pairs of plays made before move 6.
                    RebuildCase{"LimitedPlays", kVariationLimitedPlays, "plays 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenusFromGame, TheKeyChoosesTheScreen) {
  {
    GameInProgress game;  // F1: the help menu, whose item 3 goes straight back to the game
    game.host.keys("3");
    game.openMenus("\xB1");
    EXPECT_EQ(game.session.state.lastKey, "3");
    EXPECT_EQ(game.log.at(2), "board");
  }
  {
    GameInProgress game;  // F10: pages 1 and 2, one key each
    std::vector<std::string> titles;
    game.host.check([&] { titles.push_back(game.host.textAt(2, 10, 70)); }).keys("a");
    game.host.check([&] { titles.push_back(game.host.textAt(2, 10, 70)); }).keys("b");
    game.openMenus("\xB2");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("NOUGHTS AND CROSSES"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("KEYS"), std::string::npos) << titles[1];
    EXPECT_EQ(game.log.at(2), "board");
  }
}

TEST(MenusFromGame, ARequestFromTheMenusReturnsWithoutARebuild) {
  GameInProgress game;
  // Escape menu, variations: the timed variation, Beginner, 5 games.
  game.host.keys("2").key(scanKey(scan::kDown)).key(kEnterKey).key(kEnterKey).key(kEnterKey);
  game.openMenus("\x1B");
  EXPECT_EQ(game.log, (std::vector<std::string>{"leave", "enter"}));
  EXPECT_EQ(game.session.state.newGameRequested, 1);
  EXPECT_EQ(game.session.state.newMatchRequested, 0);
  EXPECT_EQ(game.session.settings.gameVariation, kVariationTimed);
}

TEST(MenusFromGame, AtTheEndOfGamePromptNothingIsRebuilt) {
  GameInProgress game;
  game.session.state.awaitingStart = 1;
  game.host.keys("4");
  game.openMenus("\x1B");
  EXPECT_EQ(game.log, (std::vector<std::string>{"leave", "enter"}));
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
  screen.showLineCount(kTurnO, 1);
  state.moveNumber = 4;
  screen.showPlaysPanel(session.settings.playsPerPlayer - 1);
  const TextScreen before = host.display().text;

  host.keys("3");  // the escape menu's item 3, the variables form, then Enter
  host.key(kEnterKey);
  state.lastKey = "\x1B";
  openMenusFromGame(session.context);
  EXPECT_TRUE(host.scriptDone());
  EXPECT_EQ(host.display().text.cells, before.cells);
}

}  // namespace
}  // namespace terno
