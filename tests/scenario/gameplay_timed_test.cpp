// Whole timed games: the clocks tick on changes of the time of day during a person's move only,
// a move that runs out is forfeited, and a game clock that runs out ends the game.

#include <gtest/gtest.h>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing_support::GameplaySession;
using testing_support::kLetTimeRunOut;
using testing_support::ScreenCall;

TEST(TimedGame, AMoveThatRunsOutIsForfeitedWithItsWarningAndTimeUpAtTheRightTicks) {
  GameplaySession game;
  game.settings().gameVariation = kVariationTimed;
  game.settings().gameSeconds = 45;
  game.settings().moveSeconds = 5;
  // Sound off: the cursor clicks would cost X time, and the clock cues sound in any case.
  game.settings().soundOn = 0;
  game.seatX.plan = {kLetTimeRunOut,
                     1,
                     2,
                     3,
                     4,
                     5,
                     6,
                     7,
                     8,
                     9,
                     10,
                     11,
                     12,
                     13,
                     15,
                     16,
                     17,
                     18,
                     19,
                     20,
                     21,
                     22,
                     23,
                     24,
                     25,
                     26,
                     27};
  bool sawSecondMove = false;
  game.onPoll = [&] {
    // X's second move: the computer has answered the forfeited first one.
    if (game.state().cells[kCentreCell] == kMarkO && !sawSecondMove) {
      sawSecondMove = true;
      EXPECT_EQ(game.state().moveNumber, 2);  // the forfeited turn placed nothing
      EXPECT_EQ(game.state().moveSecondsLeft, 5);
      EXPECT_EQ(game.state().moveTimedOut, 0);
      EXPECT_EQ(game.recording->highlightedSide(), Side::X);
      EXPECT_EQ(game.host.textAt(21, 13, 15), " 40");
      // "X STARTS" was never blanked by a key; the turn's end blanked it.
      EXPECT_EQ(game.host.textAt(23, 12, 24), std::string(13, ' '));
    }
  };
  game.runGames(1);
  EXPECT_TRUE(sawSecondMove);

  // The five ticks of the first move, one at each change of the seconds: the first after the
  // partial second in which the move began.
  const std::vector<ScreenCall> ticks = game.recording->timedCallsStartingWith("showClock X");
  ASSERT_GE(ticks.size(), 5U);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(ticks[k].call, "showClock X " + std::to_string(44 - k));
    EXPECT_GE(ticks[k].at, seconds(k + 1));
    // The warning note (a 32nd) and the time-up note (an eighth) sound before their tick is
    // shown.
    EXPECT_LT(ticks[k].at, seconds(k + 1) + milliseconds(k == 4 ? 250 : 100));
  }
  EXPECT_EQ(ticks.size(), 5U);  // X's later moves were made at once

  // The forfeit passes the highlight to O, and the computer's O follows.
  const auto& recording = *game.recording;
  const std::size_t fifth = recording.indexOf("showClock X 40");
  const std::size_t swap = recording.indexOf("swapTurnHighlight", fifth);
  const std::size_t computerMark = recording.indexOf("drawMark 14 4", fifth);
  EXPECT_LT(swap, computerMark);
  EXPECT_EQ(recording.indexOf("drawMark 1 1"), recording.indexOf("drawMark 1 1", computerMark));

  // The move clock's notes sound with the sound off: the warning (C of octave 2) at the third
  // tick, the time-up (C of octave 1) at the fifth, and nothing else in the move.
  std::vector<Tone> inMove;
  for (const Tone& tone : game.host.tones()) {
    if (tone.start < ticks[4].at + milliseconds(100)) inMove.push_back(tone);
  }
  ASSERT_EQ(inMove.size(), 2U);
  EXPECT_EQ(inMove[0].frequencyHz, 262);
  EXPECT_GE(inMove[0].start, seconds(3));
  EXPECT_LE(inMove[0].start, ticks[2].at);
  EXPECT_EQ(inMove[1].frequencyHz, 131);
  EXPECT_GE(inMove[1].start, seconds(5));
  EXPECT_LE(inMove[1].start, ticks[4].at);
}

TEST(TimedGame, AGameClockRunningOutEndsTheGameScoredOnTheLinesSoFar) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationTimed;
  game.settings().gameSeconds = 12;
  game.settings().moveSeconds = 10;
  // X completes line 1, then lets its clock run out: 10 seconds in a forfeited move, then the
  // last 2 with 8 seconds of the move still left.
  game.seatX.plan = {1, 2, 3, kLetTimeRunOut, kLetTimeRunOut};
  game.seatO.plan = {10, kLetTimeRunOut, 20, 12, 24, 16, 26};
  game.onPoll = [&] {
    const GameState& state = game.state();
    if (state.awaitingStart == 1) {
      EXPECT_EQ(game.host.textAt(24, 26, 37), "TIME EXPIRED");
      EXPECT_EQ(game.host.textAt(19, 14, 21), "PLAYER X");
      EXPECT_EQ(game.host.textAt(20, 14, 21), "  WINS  ");
      EXPECT_EQ(state.gamesWonX, 1);
      // The clock panel is gone; the frame stands where it was.
      EXPECT_EQ(game.host.textAt(18, 12, 18).find("SECONDS"), std::string::npos);
    }
  };
  game.runGames(1);
  const auto calls = game.recording->callsStartingWith("showClock");
  // Both clocks are shown against a second person; each runs only in its own moves.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "showClockPanel 12 12");
  std::vector<std::string> expected = {"showClockPanel 12 12"};
  for (int s = 11; s >= 2; --s) expected.push_back("showClock O " + std::to_string(s));
  for (int s = 11; s >= 2; --s) expected.push_back("showClock X " + std::to_string(s));
  expected.push_back("showClock X 1");
  expected.push_back("showClock X 0");
  EXPECT_EQ(calls, expected);
  const std::vector<std::string> ending = game.recording->callsStartingWith("show");
  const auto expired = std::find(ending.begin(), ending.end(), "showTimeExpired");
  ASSERT_NE(expired, ending.end());
  EXPECT_EQ(*std::next(expired), "showGamesWon X 1");
}

TEST(TimedGame, AgainstTheComputerOnlyXsClockIsShownAndTheComputerCostsNoTime) {
  GameplaySession game;
  game.settings().gameVariation = kVariationTimed;
  game.settings().gameSeconds = 45;
  game.settings().moveSeconds = 5;
  game.settings().soundOn = 0;  // so that X's cursor clicks cost X nothing either
  game.seatX.plan = {};
  for (int c = 1; c <= kCellCount; ++c) game.seatX.plan.push_back(c);
  bool checkedPanel = false;
  game.onPoll = [&] {
    if (!checkedPanel) {
      checkedPanel = true;
      EXPECT_EQ(game.host.textAt(18, 12, 20), "SECONDS  ");
      EXPECT_EQ(game.host.textAt(19, 12, 20), "REMAINING");
      EXPECT_EQ(game.host.textAt(20, 15, 19), "X    ");
      EXPECT_EQ(game.host.textAt(21, 13, 19), " 45    ");
    }
    if (game.state().awaitingStart == 1) {
      // 27 marks filled the cube; the computer's many pauses cost X nothing.
      EXPECT_EQ(game.state().secondsLeftX, 45);
      EXPECT_EQ(game.state().moveNumber, 28);
      EXPECT_EQ(game.host.textAt(24, 26, 37), std::string(12, ' '));
    }
  };
  game.runGames(1);
  EXPECT_TRUE(game.recording->callsStartingWith("showClock ").empty());
  EXPECT_EQ(game.recording->callsStartingWith("clearClockPanel").size(), 1U);
  // The computer took well over a second per move, all of it outside X's clock.
  EXPECT_GT(game.host.now(), seconds(13));
}

}  // namespace
}  // namespace terno
