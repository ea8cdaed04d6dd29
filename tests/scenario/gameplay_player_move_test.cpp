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

// The centre cell's cursor at each of `polls` polls of a waiting move at speed 1: 'S' shown,
// 'H' hidden. atPoll(n) runs after the n-th look.
std::string cursorPattern(GameplaySession& game, std::size_t polls,
                          const std::function<void(std::size_t)>& atPoll = {}) {
  game.settings().speed = 1;
  std::string pattern;
  game.keySource = [&]() -> std::optional<PcKey> {
    pattern += game.host.cellAt(12, 54).character == 0xDB ? 'S' : 'H';
    if (atPoll) atPoll(pattern.size());
    if (pattern.size() == polls) throw ScriptFinished{};
    return std::nullopt;
  };
  game.runGames(1);
  return pattern;
}

TEST(PlayerMove, TheCursorShowsForSixTimesSpeedPollsAndHidesForThree) {
  GameplaySession game;
  EXPECT_EQ(cursorPattern(game, 20), "SSSSSSHHHSSSSSSSHHHS");
}

TEST(PlayerMove, ASteadyCursorIsNeverHiddenAndComesBackWhenSteadinessIsSetWhileHidden) {
  GameplaySession game;
  // Set while the cursor is hidden, it shows again at the next poll and stays.
  const std::string pattern = cursorPattern(game, 30, [&game](std::size_t looked) {
    if (looked == 8) game.session.context.options.steadyCursor = true;
  });
  EXPECT_EQ(pattern, "SSSSSSHH" + std::string(22, 'S'));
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

// Each cursor key, in both of its Num Lock forms, takes the cursor from the centre to the
// neighbouring cell it points at on the keypad; Home brings it back to the centre.
struct CursorKeyCase {
  const char* name;
  std::vector<PcKey> keys;  // pressed in turn from the centre
  int cell;                 // where the cursor then stands
};

void PrintTo(const CursorKeyCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorKeys : public testing::TestWithParam<CursorKeyCase> {};

TEST_P(CursorKeys, TakeTheCursorWhereTheyPoint) {
  GameplaySession game;
  std::deque<Press> presses;
  for (const PcKey key : GetParam().keys) presses.push_back({key, nullptr});
  presses.back().then = [&game] {
    EXPECT_EQ(game.state().cursorCell, GetParam().cell);
    const CellPosition p = splitCell(GetParam().cell);
    EXPECT_EQ(
        (CellPosition{game.state().cursorPlane, game.state().cursorRow, game.state().cursorColumn}),
        p);
    // The cursor stands shown on its new cell.
    EXPECT_EQ(game.recording->callsStartingWith("showCursor").back(),
              "showCursor " + std::to_string(GetParam().cell));
  };
  playPresses(game, presses);
}

// The board seen from the front: row 1 at the top, column 1 on the left, plane 1 the nearest
// to the top of the screen.
const CursorKeyCase kCursorKeyCases[] = {
    {"Up", {scanKey(scan::kUp)}, 11},
    {"Eight", {charKey('8')}, 11},
    {"Down", {scanKey(scan::kDown)}, 17},
    {"Two", {charKey('2')}, 17},
    {"Left", {scanKey(scan::kLeft)}, 13},
    {"Four", {charKey('4')}, 13},
    {"Right", {scanKey(scan::kRight)}, 15},
    {"Six", {charKey('6')}, 15},
    {"PageUp", {scanKey(scan::kPageUp)}, 5},
    {"Nine", {charKey('9')}, 5},
    {"PageDown", {scanKey(scan::kPageDown)}, 23},
    {"Three", {charKey('3')}, 23},
    {"Home", {charKey('9'), charKey('8'), scanKey(scan::kHome)}, 14},
    {"Seven", {scanKey(scan::kPageUp), charKey('6'), charKey('7')}, 14},
};

INSTANTIATE_TEST_SUITE_P(BothNumLockForms, CursorKeys, testing::ValuesIn(kCursorKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
