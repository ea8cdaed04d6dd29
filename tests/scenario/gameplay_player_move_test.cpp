// A person's move on the real screen: the blink counted in polls, steps at the edges, the
// occupied-cell message and the hint from the second unrecognised key in a row.

#include <gtest/gtest.h>

#include <deque>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using testing_support::GameplaySession;

// Keys pressed one per poll, each with a check that runs at the poll after it.
struct Press {
  PcKey key;
  std::function<void()> then;
};

void playPresses(GameplaySession& game, std::deque<Press> presses) {
  std::function<void()> pending;
  game.interject = [&]() -> std::optional<PcKey> {
    if (pending) {
      pending();
      pending = nullptr;
    }
    if (presses.empty()) throw ScriptFinished{};
    Press next = presses.front();
    presses.pop_front();
    pending = next.then;
    return next.key;
  };
  game.runGames(1);
  EXPECT_TRUE(presses.empty());
}

TEST(PlayerMove, TheCursorShowsForSixTimesSpeedPollsAndHidesForThree) {
  GameplaySession game;
  game.settings().speed = 1;
  std::string pattern;
  game.keySource = [&]() -> std::optional<PcKey> {
    pattern += game.host.cellAt(12, 54).character == 0xDB ? 'S' : 'H';
    if (pattern.size() == 20) throw ScriptFinished{};
    return std::nullopt;
  };
  game.runGames(1);
  EXPECT_EQ(pattern, "SSSSSSHHHSSSSSSSHHHS");
}

TEST(PlayerMove, StepsStopAtTheEdgesAndCentringAlwaysCentres) {
  GameplaySession game;
  const auto cursorOn = [&game](int cell) {
    return [&game, cell] { EXPECT_EQ(game.state().cursorCell, cell); };
  };
  playPresses(game, {
                        {scanKey(scan::kPageUp), cursorOn(5)},
                        {charKey('9'), cursorOn(5)},  // plane 1 is the edge
                        {scanKey(scan::kUp), cursorOn(2)},
                        {charKey('4'), cursorOn(1)},
                        {scanKey(scan::kLeft), cursorOn(1)},
                        {charKey('8'), cursorOn(1)},
                        {scanKey(scan::kDown), cursorOn(4)},
                        {charKey('6'), cursorOn(5)},
                        {charKey('3'), cursorOn(14)},
                        {scanKey(scan::kPageDown), cursorOn(23)},
                        {charKey('3'), cursorOn(23)},
                        {charKey('2'), cursorOn(26)},
                        {scanKey(scan::kRight), cursorOn(27)},
                        {charKey('6'), cursorOn(27)},
                        {scanKey(scan::kHome), cursorOn(14)},
                        {charKey('7'), cursorOn(14)},
                    });
  // After every step the cursor stands shown on its new cell.
  EXPECT_EQ(game.host.cellAt(12, 54).character, 0xDB);
}

TEST(PlayerMove, OccupiedCellsAndUnknownKeysAreAnsweredInTheStatusLines) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  const auto status = [&game](std::string first, std::string second) {
    return [&game, first, second] {
      EXPECT_EQ(game.host.textAt(23, 12, 24), first + std::string(13 - first.size(), ' '));
      EXPECT_EQ(game.host.textAt(24, 12, 24), second + std::string(13 - second.size(), ' '));
    };
  };
  const auto blank = status("", "");
  const auto occupied = status("Box Occupied", "Choose Again");
  const auto hint = status("For Help", "Press ESC");
  playPresses(game, {
                        {kEnterKey, status("O'S TURN", "")},  // X on 14; O to move
                        {kEnterKey, occupied},
                        {charKey('x'), blank},  // any key blanks; one unknown key shows nothing
                        {charKey('y'), hint},
                        {scanKey(scan::kEnd), hint},
                        {kEnterKey, occupied},  // does not reset the count
                        {charKey('q'), hint},
                        {scanKey(scan::kRight), blank},  // a cursor key starts the count again
                        {charKey('x'), blank},
                        {functionKey(11), hint},
                        {kEnterKey,
                         [&game] {
                           // Against a second person Enter places the mark of the side to move.
                           EXPECT_EQ(game.state().cells[15], kMarkO);
                           EXPECT_EQ(game.host.textAt(12, 56, 59), " O █");
                         }},
                    });
}

}  // namespace
}  // namespace terno
