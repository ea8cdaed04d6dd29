// Whole games against the strong computer on the headless host, in every variation: it plays
// the cells its search chooses, walks the cursor there as the classic computer does, and the
// game's end and line counts agree with the search's idea of the end. And the hint key.

#include <gtest/gtest.h>

#include "console/console.h"
#include "core/computer_opponent.h"
#include "core/strong_opponent.h"
#include "engine/classic_model.h"
#include "engine/strong_choice.h"
#include "platform/headless/headless_host.h"
#include "support/gameplay_session.h"
#include "support/walked_cells.h"

namespace terno {
namespace {

using testing_support::GameplaySession;

struct VariationCase {
  const char* name;
  short variation;
  short playsPerPlayer;
};

class StrongComputerGame : public testing::TestWithParam<VariationCase> {};

// The cells the cursor was shown on, without repeats of the same cell in a row.
std::vector<int> shownCells(const std::vector<std::string>& calls) {
  std::vector<int> cells;
  for (const std::string& call : calls) {
    if (call.rfind("showCursor ", 0) != 0) continue;
    const int cell = std::stoi(call.substr(11));
    if (cells.empty() || cells.back() != cell) cells.push_back(cell);
  }
  return cells;
}

TEST_P(StrongComputerGame, PlaysTheSearchedCellWithTheClassicWalkAndEndsWhereTheSearchEnds) {
  const VariationCase& c = GetParam();
  GameplaySession game;
  game.settings().gameVariation = c.variation;
  game.settings().playsPerPlayer = c.playsPerPlayer;
  game.session.context.options.computer = ComputerLevel::kStrong;
  game.seatX.plan = {1,  27, 2, 26, 3, 25, 5, 23, 7,  21, 9,  19, 11, 17,
                     13, 15, 4, 24, 6, 22, 8, 20, 10, 18, 12, 16, 14};
  game.runGames(1);
  const bool limited = c.variation == kVariationLimitedPlays;
  const int plays = limited ? 2 * c.playsPerPlayer : kCellCount;

  // The marks in the order they were placed, and the calls between one mark and the next.
  std::vector<std::pair<int, short>> marks;
  std::vector<std::vector<std::string>> callsBefore(1);
  std::array<int, 2> shownLines{};  // the last count shown for X and O
  for (const auto& call : game.recording->calls()) {
    int cell = 0;
    int mark = 0;
    char side = 0;
    int count = 0;
    if (std::sscanf(call.call.c_str(), "drawMark %d %d", &cell, &mark) == 2) {
      marks.emplace_back(cell, static_cast<short>(mark));
      callsBefore.emplace_back();
    } else if (std::sscanf(call.call.c_str(), "showLineCount %c %d", &side, &count) == 2) {
      shownLines[side == 'X' ? 0 : 1] = count;
    } else {
      callsBefore.back().push_back(call.call);
    }
  }
  ASSERT_EQ(static_cast<int>(marks.size()), plays);

  Board cells{};
  SearchPosition position;
  position.pliesLeft = plays;
  std::array<int, 2> searchLines{};
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const auto [cell, mark] = marks[k];
    ASSERT_EQ(mark, k % 2 == 0 ? kMarkX : kMarkO) << "X starts, and the sides take turns";
    const bool automaticLast =
        !limited && c.variation == kVariationFillCube && k + 1 == marks.size();
    if (mark == kMarkO) {
      EXPECT_EQ(cell, chooseStrongCell(cells, Side::O, plays - static_cast<int>(k)))
          << "play " << k + 1;
    }
    if (mark == kMarkO || automaticLast) {
      // The cursor walks from the last mark to the new one: planes, then rows, then columns.
      const int from = marks[k - 1].first;
      std::vector<int> walk = {from};
      for (const int passed : walkedCells(from, cell)) walk.push_back(passed);
      // After an O the cursor already stands shown where the walk begins.
      if (automaticLast) walk.erase(walk.begin());
      EXPECT_EQ(shownCells(callsBefore[k]), walk) << "play " << k + 1;
    }
    searchLines[sideIndex(position.sideToMove)] +=
        linesCompletedBy(position.marksOf(position.sideToMove), cell);
    position = afterPlay(position, cell);
    cells[cell] = mark;
  }
  // The game ended where the search's count of plays ends, with the lines it counts.
  EXPECT_EQ(position.pliesLeft, 0);
  EXPECT_EQ(searchLines[sideIndex(Side::X)], shownLines[0]);
  EXPECT_EQ(searchLines[sideIndex(Side::O)], shownLines[1]);
  EXPECT_EQ(completedLines(position.marksOf(Side::X)), shownLines[0]);
  EXPECT_EQ(completedLines(position.marksOf(Side::O)), shownLines[1]);
  const std::string result = shownLines[0] > shownLines[1]   ? "showGameResult X"
                             : shownLines[1] > shownLines[0] ? "showGameResult O"
                                                             : "showGameResult cats";
  EXPECT_EQ(game.recording->callsStartingWith("showGameResult"), std::vector<std::string>{result});
  // Each of its plays clicked at every step and sounded the O's cue, as the classic one's do.
  EXPECT_FALSE(game.host.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Variations, StrongComputerGame,
                         testing::Values(VariationCase{"FillTheCube", kVariationFillCube, 10},
                                         VariationCase{"Timed", kVariationTimed, 10},
                                         VariationCase{"LimitedSix", kVariationLimitedPlays, 6},
                                         VariationCase{"LimitedTen", kVariationLimitedPlays, 10}),
                         [](const testing::TestParamInfo<VariationCase>& info) {
                           return info.param.name;
                         });

TEST(StrongComputerGame, DrawsNoRandomNumbersSoTheClassicSequenceIsUntouched) {
  // Two games against the strong computer with different seeds play alike.
  std::vector<std::vector<std::string>> games;
  for (const int seed : {7, 12345}) {
    GameplaySession game;
    game.session.context.options.computer = ComputerLevel::kStrong;
    game.seatX.plan = {5,  1,  27, 2,  26, 3,  25, 23, 7,  21, 9,  19, 11, 17,
                       13, 15, 4,  24, 6,  22, 8,  20, 10, 18, 12, 16, 14};
    game.runGames(1, seed);
    games.push_back(game.recording->callsStartingWith("drawMark"));
  }
  EXPECT_EQ(games[0], games[1]);
}

struct HintCase {
  const char* name;
  bool hints;
};

class HintKey : public testing::TestWithParam<HintCase> {};

TEST_P(HintKey, WalksToTheStrongCellForTheSideToMoveOnlyWithTheOption) {
  for (const short mode : {kVersusComputer, kVersusPlayer}) {
    GameplaySession game;
    game.settings().opponentMode = mode;
    game.session.context.options.hints = GetParam().hints;
    game.seatX.plan = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22};
    game.seatO.plan = {27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10};
    // At the first poll of the second person move (O's turn against a person, X's second
    // turn against the computer), ? is pressed twice; then the seats play on.
    int asked = 0;
    Board before{};
    int expected = 0;
    int cursorBefore = 0;
    bool checked = false;
    game.interject = [&]() -> std::optional<PcKey> {
      const GameState& state = game.state();
      int marks = 0;
      for (int cell = 1; cell <= kCellCount; ++cell) marks += state.cells[cell] != kEmpty;
      if (marks != 2 || state.awaitingStart == 1 || checked) return std::nullopt;
      if (asked == 0) {
        before = state.cells;
        cursorBefore = state.cursorCell;
        expected = chooseStrongCell(state.cells, state.turn, kCellCount - marks);
      }
      if (asked < 2) {
        ++asked;
        return charKey('?');
      }
      checked = true;
      EXPECT_EQ(state.cells, before) << "a hint places nothing";
      if (GetParam().hints) {
        EXPECT_EQ(state.cursorCell, expected) << "mode " << mode;
      } else {
        EXPECT_EQ(state.cursorCell, cursorBefore) << "the cursor stays";
        EXPECT_EQ(game.host.textAt(23, 12, 20), "For Help ") << "two unknown keys";
      }
      return std::nullopt;
    };
    game.runGames(1);
    EXPECT_TRUE(checked);
    const auto statuses = game.recording->callsStartingWith("showStatus For Help");
    EXPECT_EQ(statuses.empty(), GetParam().hints) << "mode " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, HintKey, testing::Values(HintCase{"WithHints", true}, HintCase{"WithoutHints", false}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

// Against the classic computer playing X in limited plays, the strong O plays every move from
// the shipped book, which holds its strategy against the classic rule on the boards as they
// stand: it loses no game, and where a win is sure (limited plays of 7) wins every one.
TEST(StrongComputerGame, AgainstTheClassicXInLimitedPlaysItPlaysFromTheShippedBook) {
  HeadlessHost host;
  Console console(host, {TERNO_HELP_DATA});
  const std::shared_ptr<const OpeningBook> book = readOpeningBook(console);
  ASSERT_TRUE(book);
  const struct {
    int plays;
    bool allWon;
  } cases[] = {{6, false}, {7, true}, {8, false}};
  for (const auto& c : cases) {
    StrongComputer strong(book);
    int won = 0;
    constexpr int kGames = 12;
    for (int game = 0; game < kGames; ++game) {
      console.seedRandom(100 * c.plays + game);
      Board cells{};
      cells.fill(kEmpty);
      std::array<int, 2> lines{};
      for (int ply = 0; ply < 2 * c.plays; ++ply) {
        const Side side = ply % 2 == 0 ? Side::X : Side::O;
        int cell = 0;
        if (side == Side::X) {
          cell = classicCell(cells, side, [&console] { return console.randomUnit(); });
        } else {
          const StrongChoice choice = strong.choose(cells, side, 2 * c.plays - ply);
          EXPECT_EQ(choice.source, StrongSource::kBook)
              << "limited " << c.plays << ", game " << game << ", play " << ply + 1;
          cell = choice.cell;
        }
        ASSERT_EQ(cells[cell], kEmpty);
        lines[sideIndex(side)] += linesCompletedBy(marksOfBoard(cells)[sideIndex(side)], cell);
        cells[cell] = side == Side::X ? kMarkX : kMarkO;
      }
      EXPECT_GE(lines[sideIndex(Side::O)], lines[sideIndex(Side::X)])
          << "limited " << c.plays << ", game " << game;
      won += lines[sideIndex(Side::O)] > lines[sideIndex(Side::X)] ? 1 : 0;
    }
    if (c.allWon) {
      EXPECT_EQ(won, kGames) << "limited " << c.plays;
    }
  }
}

}  // namespace
}  // namespace terno
