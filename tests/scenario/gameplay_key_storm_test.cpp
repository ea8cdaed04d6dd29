// Key storms: every key during a move and at the prompt, known or not, in any number, leaves
// the game consistent. Checked at every key poll of whole games of each variation and mode.

#include <gtest/gtest.h>

#include <random>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using testing_support::GameplaySession;

struct StormCase {
  short variation;
  short mode;
  unsigned seed;
};

std::string caseName(const testing::TestParamInfo<StormCase>& info) {
  static const char* const kVariations[] = {"", "FillCube", "Timed", "LimitedPlays"};
  return std::string(kVariations[info.param.variation]) +
         (info.param.mode == kVersusComputer ? "VersusComputer" : "VersusPlayer");
}

class KeyStorm : public testing::TestWithParam<StormCase> {};

// Every key the keyboard can give the game, and a few it cannot use.
std::vector<PcKey> stormKeys() {
  std::vector<PcKey> keys = {kEnterKey,
                             kEnterKey,
                             kEnterKey,
                             kEnterKey,
                             kEscKey,
                             kBackspaceKey,
                             charKey('S'),
                             charKey('s'),
                             charKey(' '),
                             charKey(0xB1),
                             charKey(0xB2),
                             charKey(0xFF),
                             scanKey(scan::kInsert),
                             scanKey(scan::kDelete),
                             scanKey(scan::kEnd),
                             scanKey(scan::kCentre),
                             scanKey(0x01)};
  for (char c = '0'; c <= '9'; ++c) keys.push_back(charKey(static_cast<std::uint8_t>(c)));
  for (char c : std::string("HPKMIQGaz")) keys.push_back(charKey(static_cast<std::uint8_t>(c)));
  for (std::uint8_t s : {scan::kUp, scan::kDown, scan::kLeft, scan::kRight, scan::kPageUp,
                         scan::kPageDown, scan::kHome}) {
    keys.push_back(scanKey(s));
    keys.push_back(scanKey(s));
  }
  for (int f = 1; f <= 12; ++f) keys.push_back(functionKey(f));
  return keys;
}

// What must hold at every poll, between moves and at the prompt.
void checkConsistent(GameplaySession& game, int polls) {
  const GameState& state = game.state();
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const short v = state.cells[cell];
    ASSERT_TRUE(v == kEmpty || v == kMarkX || v == kMarkO) << "cell " << cell << " holds " << v;
  }
  EXPECT_EQ(state.cursorCell, cellNumber(state.cursorPlane, state.cursorRow, state.cursorColumn));
  if (state.awaitingStart == 0) {
    // At the prompt the highlight marks the winner instead.
    EXPECT_EQ(game.recording->highlightedSide(), state.turn) << "poll " << polls;
    // The screen shows exactly the stored marks, whatever menus came between.
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const CellPosition p = splitCell(cell);
      const int row = 3 + 2 * (p.row - 1) + 7 * (p.plane - 1);
      const int column = 31 + 5 * (p.column - 1) + 15 * (p.plane - 1);
      const short v = state.cells[cell];
      const std::string shown = game.host.textAt(row, column, column + 2);
      ASSERT_EQ(shown, v == kMarkX   ? " X "
                       : v == kMarkO ? " O "
                                     : "   ")
          << "cell " << cell << " at poll " << polls;
    }
    if (!game.recording->statusShown()) {
      EXPECT_EQ(game.host.textAt(23, 12, 24), std::string(13, ' ')) << "poll " << polls;
    }
  }
}

TEST_P(KeyStorm, LeavesTheGameConsistentAtEveryPoll) {
  const StormCase& param = GetParam();
  GameplaySession game;
  game.settings().gameVariation = param.variation;
  game.settings().opponentMode = param.mode;
  game.settings().gameSeconds = 45;
  game.settings().moveSeconds = 5;
  game.settings().playsPerPlayer = 6;
  game.settings().speed = 1;  // the blink runs through many cycles

  const std::vector<PcKey> keys = stormKeys();
  std::mt19937 random(param.seed);
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  int polls = 0;
  int gamesSeen = 0;
  bool wasAtPrompt = false;

  game.keySource = [&]() -> std::optional<PcKey> {
    const GameState& state = game.state();
    ++polls;
    checkConsistent(game, polls);
    if (testing::Test::HasFatalFailure()) throw ScriptFinished{};
    if (state.awaitingStart == 1 && !wasAtPrompt) ++gamesSeen;
    wasAtPrompt = state.awaitingStart == 1;
    if (gamesSeen == 3 && state.awaitingStart == 0) throw ScriptFinished{};
    if (polls > 400000) {
      ADD_FAILURE() << "three games took more than " << polls << " polls";
      throw ScriptFinished{};
    }
    // Now and then no key, so that the blink and the clocks run.
    if (percent(random) < 25) return std::nullopt;
    return keys[pick(random)];
  };
  game.runGames(100);
  EXPECT_EQ(gamesSeen, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryVariationAndMode, KeyStorm,
                         testing::Values(StormCase{kVariationFillCube, kVersusComputer, 1},
                                         StormCase{kVariationFillCube, kVersusPlayer, 2},
                                         StormCase{kVariationTimed, kVersusComputer, 3},
                                         StormCase{kVariationTimed, kVersusPlayer, 4},
                                         StormCase{kVariationLimitedPlays, kVersusComputer, 5},
                                         StormCase{kVariationLimitedPlays, kVersusPlayer, 6}),
                         caseName);

}  // namespace
}  // namespace terno
