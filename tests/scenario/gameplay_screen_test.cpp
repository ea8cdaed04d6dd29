// The text edition's score part at the moments a game fixes it: the start of a game, after a
// line, the result with the prompt, and the four phases of the frame around the result.

#include <gtest/gtest.h>

#include "support/gameplay_session.h"
#include "support/screen_fixture.h"

namespace terno {
namespace {

using testing_support::GameplaySession;
using testing_support::joinLines;
using testing_support::readFixture;
using testing_support::trimRight;

// Rows first..last, columns 1..29 (everything left of the boards).
std::string scorePart(const HeadlessHost& host, int first, int last) {
  std::vector<std::string> lines;
  for (int row = first; row <= last; ++row) lines.push_back(trimRight(host.textAt(row, 1, 29)));
  return joinLines(lines);
}

bool reverse(const HeadlessHost& host, int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    if (host.cellAt(row, column).attribute != makeAttribute(0, 7, false)) return false;
  }
  return true;
}

// X completes line 1 with its third play; O never completes one.
void xWinsWithOneLine(GameplaySession& game) {
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationLimitedPlays;
  game.settings().playsPerPlayer = 6;
  game.seatX.plan = {1, 2, 3, 10, 12, 20};
  game.seatO.plan = {19, 21, 5, 7, 24, 26};
}

TEST(GameplayScreen, GameStart) {
  GameplaySession game;
  game.onPoll = [&] {
    EXPECT_EQ(scorePart(game.host, 1, 25), joinLines(readFixture("gameplay_start.txt")));
    EXPECT_TRUE(reverse(game.host, 7, 14, 16));
    EXPECT_FALSE(reverse(game.host, 7, 18, 18));
    throw ScriptFinished{};
  };
  game.runGames(1);
}

TEST(GameplayScreen, AfterALine) {
  GameplaySession game;
  xWinsWithOneLine(game);
  game.onPoll = [&] {
    if (game.state().linesX != 1) return;
    // O to move: its heading carries the highlight, the line's marks are back to normal.
    EXPECT_EQ(scorePart(game.host, 1, 25), joinLines(readFixture("gameplay_after_line.txt")));
    EXPECT_TRUE(reverse(game.host, 7, 18, 20));
    EXPECT_FALSE(reverse(game.host, 7, 14, 14));
    EXPECT_FALSE(reverse(game.host, 3, 31, 33));
    throw ScriptFinished{};
  };
  game.runGames(1);
}

TEST(GameplayScreen, ResultPromptAndTheFramesFourPhases) {
  GameplaySession game;
  xWinsWithOneLine(game);
  game.promptPolls = 5;
  std::vector<std::string> frames;
  game.onPoll = [&] {
    if (game.state().awaitingStart != 1) return;
    if (frames.empty()) {
      EXPECT_EQ(scorePart(game.host, 1, 25), joinLines(readFixture("gameplay_prompt.txt")));
      // X's line count and X's games heading are emphasised.
      EXPECT_TRUE(reverse(game.host, 9, 14, 16));
      EXPECT_FALSE(reverse(game.host, 9, 13, 13));
      EXPECT_TRUE(reverse(game.host, 14, 11, 13));
      EXPECT_TRUE(reverse(game.host, 7, 14, 16));
    }
    frames.push_back(scorePart(game.host, 18, 21));
  };
  game.runGames(1);
  ASSERT_EQ(frames.size(), 5U);
  const std::vector<std::string> phases = readFixture("gameplay_frame_phases.txt");
  ASSERT_EQ(phases.size(), 4U * 5U);
  for (int poll = 0; poll < 5; ++poll) {
    const int phase = poll % 4;  // the first poll finds phase 1 as the prompt drew it
    const std::vector<std::string> expected(phases.begin() + 5 * phase,
                                            phases.begin() + 5 * phase + 4);
    EXPECT_EQ(frames[poll], joinLines(expected)) << "poll " << poll;
  }
}

}  // namespace
}  // namespace terno
