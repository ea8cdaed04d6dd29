// Whole fill-the-cube games: who starts, the plays, the automatic 27th mark with its cursor
// walk, the result, and a game abandoned by a request flag.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using testing_support::countOnScreen;
using testing_support::GameplaySession;

std::vector<int> cellsFrom(int first, int last, int step) {
  std::vector<int> cells;
  for (int c = first; c <= last; c += step) cells.push_back(c);
  return cells;
}

// The calls between two indices of the log, as text.
std::vector<std::string> callsBetween(const std::vector<testing_support::ScreenCall>& calls,
                                      std::size_t from, std::size_t to) {
  std::vector<std::string> found;
  for (std::size_t i = from; i < to && i < calls.size(); ++i) found.push_back(calls[i].call);
  return found;
}

std::size_t lastIndexOf(const std::vector<testing_support::ScreenCall>& calls,
                        const std::string& call) {
  for (std::size_t i = calls.size(); i-- > 0;) {
    if (calls[i].call == call) return i;
  }
  return calls.size();
}

TEST(FillCubeGame, PlayerVersusPlayerAlternatesStartersAndGivesTheLastCellToTheStarter) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  // Each side has 13 cells; cell 1 is left for the automatic last play, far from the last
  // cell played (26), so that the cursor has a walk to make.
  game.seatX.plan = cellsFrom(3, 27, 2);
  game.seatO.plan = cellsFrom(2, 26, 2);

  std::vector<std::string> starters;
  std::vector<int> starterMarksAtPrompt;
  bool wasAtPrompt = true;
  game.onPoll = [&] {
    const GameState& state = game.state();
    if (state.awaitingStart == 0 && wasAtPrompt) {
      // The first poll of a game: the starter message and the highlight of the starter.
      starters.push_back(game.host.textAt(23, 12, 19) + "|" + game.host.textAt(24, 12, 19));
      const int highlightColumn = state.turn == Side::X ? 15 : 19;
      EXPECT_EQ(game.host.cellAt(7, highlightColumn).attribute, makeAttribute(0, 7, false));
      EXPECT_EQ(game.recording->highlightedSide(), state.turn);
    }
    if (state.awaitingStart == 1 && !wasAtPrompt) {
      // The finished game stands on the screen, but the stored game is already cleared.
      EXPECT_TRUE(
          std::all_of(state.cells.begin(), state.cells.end(), [](short v) { return v == kEmpty; }));
      EXPECT_EQ(state.linesX, 0);
      EXPECT_EQ(state.linesO, 0);
      EXPECT_EQ(state.cursorCell, kCentreCell);
      const bool xStarted = game.finishedGames % 2 == 0;  // counted after this poll
      starterMarksAtPrompt.push_back(countOnScreen(game.host, xStarted ? " X " : " O "));
      EXPECT_EQ(countOnScreen(game.host, xStarted ? " O " : " X "), 13);
      EXPECT_EQ(game.host.textAt(3, 31, 33), xStarted ? " X " : " O ");  // cell 1
    }
    wasAtPrompt = state.awaitingStart == 1;
  };
  game.runGames(3);

  EXPECT_EQ(starters, (std::vector<std::string>{"X STARTS|  GAME  ", "O STARTS|  GAME  ",
                                                "X STARTS|  GAME  "}));
  EXPECT_EQ(starterMarksAtPrompt, (std::vector<int>{14, 14, 14}));

  // The last game: turn messages after plays 1 to 25 only, then the walk from cell 26 to
  // cell 1, planes first, then rows, then columns, and the X drawn there.
  const auto& calls = game.recording->calls();
  const std::size_t start = lastIndexOf(calls, "drawGameScreen");
  const std::size_t play26 = lastIndexOf(calls, "drawMark 26 4");
  const std::size_t lastPlay = lastIndexOf(calls, "drawMark 1 1");
  ASSERT_LT(start, play26);
  ASSERT_LT(play26, lastPlay);
  int turnMessages = 0;
  for (const std::string& call : callsBetween(calls, start, play26)) {
    if (call == "showStatus X'S TURN" || call == "showStatus O'S TURN") ++turnMessages;
  }
  EXPECT_EQ(turnMessages, 25);
  std::vector<std::string> walk;
  for (const std::string& call : callsBetween(calls, play26 + 1, lastPlay)) {
    EXPECT_EQ(call.rfind("showStatus", 0), std::string::npos) << call;
    if (call.rfind("showCursor", 0) == 0) walk.push_back(call);
  }
  // The first is the cursor shown again on the cell O has just played.
  EXPECT_EQ(walk, (std::vector<std::string>{"showCursor 26", "showCursor 17", "showCursor 8",
                                            "showCursor 5", "showCursor 2", "showCursor 1",
                                            "showCursor 1"}));

  // The automatic mark completes lines 28, 34 and 36 (with X on 5 and 9, 13 and 25, 11 and
  // 21); they are presented like any other before the result.
  std::vector<std::string> lastLines;
  const std::size_t result = lastIndexOf(calls, "showGameResult X");
  for (const std::string& call : callsBetween(calls, lastPlay, result)) {
    if (call.rfind("setLineHighlight", 0) == 0 && call.back() == 'n') lastLines.push_back(call);
  }
  EXPECT_EQ(lastLines,
            (std::vector<std::string>{"setLineHighlight 1 5 9 on", "setLineHighlight 1 13 25 on",
                                      "setLineHighlight 1 11 21 on"}));
}

TEST(FillCubeGame, AgainstTheComputerXStartsEveryGameAndGetsTheLastCell) {
  GameplaySession game;
  game.seatX.plan = cellsFrom(1, 27, 1);
  std::vector<std::string> starters;
  bool wasAtPrompt = true;
  game.onPoll = [&] {
    const GameState& state = game.state();
    if (state.awaitingStart == 0 && wasAtPrompt) starters.push_back(game.host.textAt(23, 12, 19));
    if (state.awaitingStart == 1 && !wasAtPrompt) {
      EXPECT_EQ(countOnScreen(game.host, " X "), 14);
      EXPECT_EQ(countOnScreen(game.host, " O "), 13);
    }
    wasAtPrompt = state.awaitingStart == 1;
  };
  game.runGames(2);
  EXPECT_EQ(starters, (std::vector<std::string>{"X STARTS", "X STARTS"}));
  EXPECT_EQ(game.finishedGames, 2);
}

TEST(FillCubeGame, TheComputerTakesTheCentreAfterItsPausesAndAWalkOfThreeSteps) {
  GameplaySession game;
  game.settings().soundOn = 0;  // X's mark cue and the walk's clicks would add their own time
  game.seatX.plan = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  game.onPoll = [&] {
    if (game.state().cells[kCentreCell] == kMarkO) throw ScriptFinished{};
  };
  game.runGames(1);
  const auto& calls = game.recording->calls();
  const std::size_t xPlay = lastIndexOf(calls, "drawMark 1 1");
  const std::size_t oPlay = lastIndexOf(calls, "drawMark 14 4");
  ASSERT_LT(xPlay, oPlay);
  // Two pauses before the walk, one at its start and one after each of its three steps
  // (plane, row, column), each 7 x speed delay units.
  const int speed = game.settings().speed;
  EXPECT_EQ(calls[oPlay].at - calls[xPlay].at, kDelayUnit * (2 + 1 + 3) * 7 * speed);
  std::vector<std::string> walk;
  for (const std::string& call : callsBetween(calls, xPlay + 1, oPlay)) {
    if (call.rfind("showCursor", 0) == 0) walk.push_back(call);
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"showCursor 1", "showCursor 10", "showCursor 13",
                                            "showCursor 14", "showCursor 14"}));
  // Against the computer O's play swaps the highlight back to X for the next move.
  EXPECT_EQ(game.recording->highlightedSide(), Side::X);
}

// A new game chosen in the escape menu's game variations ends the game in progress, in every
// variation's loop, without a result: the next game starts on an empty board with the match
// as it was.
struct AbandonCase {
  const char* name;
  short variation;
  std::vector<PcKey> menuKeys;  // after Esc: the way through the variations menus
};

class AbandonedGame : public testing::TestWithParam<AbandonCase> {};

TEST_P(AbandonedGame, ANewGameFromTheEscapeMenuEndsTheVariationsLoopWithoutAResult) {
  const AbandonCase& param = GetParam();
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = param.variation;
  game.seatX.plan = cellsFrom(1, 27, 2);
  game.seatO.plan = cellsFrom(2, 26, 2);
  game.leadsBackFromMenus = false;
  std::vector<PcKey> queued;
  bool abandoned = false;
  bool checkedRestart = false;
  game.interject = [&]() -> std::optional<PcKey> {
    const GameState& state = game.state();
    int marks = 0;
    for (int c = 1; c <= kCellCount; ++c) marks += state.cells[c] != kEmpty;
    if (!queued.empty()) {
      const PcKey key = queued.front();
      queued.erase(queued.begin());
      return key;
    }
    if (!abandoned && marks == 3) {
      abandoned = true;
      queued = param.menuKeys;
      return kEscKey;
    }
    if (abandoned && !checkedRestart) {
      checkedRestart = true;
      EXPECT_EQ(marks, 0);
      EXPECT_EQ(state.moveNumber, 1);
      EXPECT_EQ(state.gamesWonX + state.gamesWonO + state.catsGames, 0);
      // The same starter as the abandoned game: the match counters did not change.
      EXPECT_EQ(game.host.textAt(23, 12, 19), "X STARTS");
      EXPECT_EQ(countOnScreen(game.host, " X ") + countOnScreen(game.host, " O "), 0);
      throw ScriptFinished{};
    }
    return std::nullopt;
  };
  game.runGames(1);
  EXPECT_TRUE(checkedRestart);
  EXPECT_TRUE(game.recording->callsStartingWith("showGameResult").empty());
  EXPECT_TRUE(game.recording->callsStartingWith("showStartPrompt").empty());
}

const PcKey kDownKey = scanKey(scan::kDown);

INSTANTIATE_TEST_SUITE_P(
    Variations, AbandonedGame,
    testing::Values(
        // Player vs Player, fill the cube, becomes the timed variation.
        AbandonCase{"FillTheCube",
                    kVariationFillCube,
                    {charKey('2'), kDownKey, kEnterKey, kEnterKey, kEnterKey}},
        // The timed variation kept, its game time from 180 to 90 seconds.
        AbandonCase{
            "Timed", kVariationTimed, {charKey('2'), kEnterKey, kDownKey, kEnterKey, kEnterKey}},
        // Limited plays kept, from 10 plays to 8.
        AbandonCase{"LimitedPlays",
                    kVariationLimitedPlays,
                    {charKey('2'), kEnterKey, kDownKey, kEnterKey, kEnterKey}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terno
