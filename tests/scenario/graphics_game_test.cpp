// Whole matches of the graphics edition on the headless host, against the computer and between
// two players. A scripted player makes every move of the people; at the start of every move
// and at every end-of-game prompt the graphics page is held against what the state says it
// must show: the marks in their cells, the tallies, the turn marker, the result and the prompt.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "graphics/board_drawing.h"
#include "graphics/graphics_edition_screen.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "unit/page_pixels.h"
#include "unit/page_text.h"

namespace terno {
namespace {

using testing_support::describe;
using testing_support::differences;
using testing_support::PageText;
using testing_support::Region;
using testing_support::showsTexts;
using testing_support::SparePage;

// Thrown by the scripted player once the match result stands on the page.
struct MatchDecided {};

std::unique_ptr<EditionScreen> makeGraphicsScreen(Console& console, const GameSettings& settings,
                                                  GameState& state) {
  return std::make_unique<GraphicsEditionScreen>(console, settings, state);
}

// Whether (px, py) lies inside the cell's parallelogram, clear of its edges.
bool insideCell(int cell, int px, int py) {
  const int x = cellX[cell];
  const int y = cellY[cell];
  if (py >= y - 1 || py <= y - 33) return false;
  const double shift = (y - py) * 45.0 / 34.0;
  return px > x + shift + 1 && px < x + 90 + shift - 1;
}

// Pictures drawn once with a screen of their own: the board, each mark alone, and each cell's
// cursor.
struct Pictures {
  Pictures() {
    {
      SparePage spare;
      drawBoard(spare.page);
      board = spare.bits();
    }
    HeadlessHost host;
    Console console{host, {}};
    GameSettings settings;
    GameState state;
    GraphicsEditionScreen screen{console, settings, state};
    for (int cell = 1; cell <= kCellCount; ++cell) {
      for (const short mark : {kMarkX, kMarkO}) {
        screen.clearGameScreen();
        screen.drawMark(cell, mark);
        (mark == kMarkX ? x : o)[cell] = host.display().graphics;
      }
      screen.clearGameScreen();
      state.cursorCell = static_cast<short>(cell);
      screen.showCursor();
      cursor[cell] = host.display().graphics;
    }
  }
  GraphicsBits board;
  std::array<GraphicsBits, kCellCount + 1> x{};
  std::array<GraphicsBits, kCellCount + 1> o{};
  std::array<GraphicsBits, kCellCount + 1> cursor{};
};

const Pictures& pictures() {
  static const Pictures kPictures;
  return kPictures;
}

void drawTallies(SparePage& page, int baseX, int baseY, int count) {
  for (int n = 1; n <= count; ++n) {
    int bx = baseX;
    int by = baseY;
    int m = n;
    if (m > 10) {
      by += 15;
      m -= 10;
    }
    if (m > 5) {
      bx += 25;
      m -= 5;
    }
    if (m == 5) {
      page.line(bx, by, bx + 15, by + 12);
      page.line(bx + 1, by, bx + 16, by + 12);
    } else {
      page.line(bx + 5 * m - 5, by, bx + 5 * m - 5, by + 12);
      page.line(bx + 5 * m - 4, by, bx + 5 * m - 4, by + 12);
    }
  }
}

void invertRegion(SparePage& page, Region r) {
  page.page.setDrawMode(kModeInvert);
  for (int y = r.top; y <= r.bottom; ++y) page.line(r.left, y, r.right, y);
  page.page.setDrawMode(kModeDraw);
}

class GraphicsMatch {
 public:
  // choice: the line of the variations menu, 1..6 (against the computer: fill the cube, timed,
  // limited plays; then the same between two players).
  explicit GraphicsMatch(int choice)
      : choice_(choice),
        opponentMode_(choice >= 4 ? kVersusPlayer : kVersusComputer),
        variation_(static_cast<short>((choice - 1) % 3 + 1)) {
    host.setKeySource([this] { return nextKey(); });
    host.setVirtualTimeLimit(std::chrono::hours(12));
  }

  // Plays until the match is decided; returns the winner.
  std::optional<Side> play() {
    try {
      session.run();
    } catch (const MatchDecided&) {
    }
    return matchWinner_;
  }

  HeadlessHost host;
  GameSession session{Edition::kGraphics, host, makeGraphicsScreen, {}};
  int gamesPlayed = 0;
  int movesChecked = 0;
  int lowestClockSeen = 180;
  std::vector<GameResult> results;

 private:
  const GraphicsBits& page() { return host.display().graphics; }
  GameState& state() { return session.state; }

  ::testing::AssertionResult regionMatches(const SparePage& expected, Region r) {
    const auto diff = differences(page(), expected.bits(), r);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(diff);
  }

  // The setup menus at start-up: the opponent in the variations menu, the rest as it stands.
  std::optional<PcKey> answerMenus() {
    const std::string heading = host.textAt(2, 1, kScreenColumns);
    if (heading.find("GAME VARIATIONS") != std::string::npos) {
      // The marker starts on the first choice.
      if (menuSteps_ < choice_ - 1) {
        ++menuSteps_;
        return scanKey(scan::kDown);
      }
      menuSteps_ = -1;
      return kEnterKey;
    }
    // The first of every limit: 180 seconds a game, ten plays, five games to win.
    if (heading.find("SELECT") != std::string::npos) return kEnterKey;
    if (menuSteps_ == -1) menuSteps_ = 0;
    return std::nullopt;  // the title ends by itself
  }

  std::optional<PcKey> nextKey() {
    if (host.display().mode != DisplayMode::kGraphics) return answerMenus();
    if (state().awaitingStart == 1) return atPrompt();
    int marks = 0;
    for (int cell = 1; cell <= kCellCount; ++cell) marks += state().cells[cell] != kEmpty ? 1 : 0;
    if (marks == 0 && !inGame_) startOfGame();
    if (marks != marksChecked_) {
      checkMoveStart();
      marksChecked_ = marks;
      moveStartedAt_ = host.now();
    }
    const PcKey key = stepTowards(chooseCell());
    // In the timed variation a person thinks over every move long enough for the clocks to
    // count a second or two, and the cursor blinks meanwhile.
    if (key == kEnterKey && variation_ == kVariationTimed &&
        host.now() - moveStartedAt_ < std::chrono::milliseconds(1500)) {
      return std::nullopt;
    }
    return key;
  }

  // Every person takes the first free cell.
  int chooseCell() {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      if (state().cells[cell] == kEmpty) return cell;
    }
    ADD_FAILURE() << "a move is asked for on a full board";
    throw MatchDecided{};
  }

  PcKey stepTowards(int cell) {
    const CellPosition to = splitCell(cell);
    const GameState& s = state();
    // Planes by the digit keys, rows and columns by the arrows.
    if (s.cursorPlane != to.plane) return charKey(s.cursorPlane < to.plane ? '3' : '9');
    if (s.cursorRow != to.row) return scanKey(s.cursorRow < to.row ? scan::kDown : scan::kUp);
    if (s.cursorColumn != to.column) {
      return scanKey(s.cursorColumn < to.column ? scan::kRight : scan::kLeft);
    }
    return kEnterKey;
  }

  void startOfGame() {
    inGame_ = true;
    marksChecked_ = -1;
    ++gamesPlayed;
    wonX_ = state().gamesWonX;
    wonO_ = state().gamesWonO;
    cats_ = state().catsGames;
    if (gamesPlayed > 30) {
      ADD_FAILURE() << "the match does not end";
      throw MatchDecided{};
    }
    if (opponentMode_ == kVersusComputer) {
      EXPECT_TRUE(showsTexts(page(), {{36, 322, "X STARTS"}, {36, 336, "  GAME  "}}, GraphicsBits{},
                             {36, 309, 152, 336}))
          << "game " << gamesPlayed;
    }
  }

  void checkCells() {
    const GameState& s = state();
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const GraphicsBits* mark = s.cells[cell] == kMarkX   ? &pictures().x[cell]
                                 : s.cells[cell] == kMarkO ? &pictures().o[cell]
                                                           : nullptr;
      const GraphicsBits& outline = pictures().cursor[cell];
      const bool cursorHere = cell == s.cursorCell;
      const int x0 = cellX[cell];
      const int y0 = cellY[cell];
      int wrong = 0;
      for (int y = y0 - 34; y <= y0; ++y) {
        for (int x = x0; x <= x0 + 135; ++x) {
          if (!insideCell(cell, x, y)) continue;
          // The hatching of the side walls reaches a pixel into some cells.
          bool expected = pictures().board.pixel(x, y) || (mark != nullptr && mark->pixel(x, y));
          if (outline.pixel(x, y)) {
            // The cursor's outline stands on its cell; elsewhere its passing may have taken the
            // ends of an X's strokes with it.
            if (!cursorHere) continue;
            expected = true;
          }
          wrong += page().pixel(x, y) != expected ? 1 : 0;
        }
      }
      EXPECT_EQ(wrong, 0) << "cell " << cell << " holding " << s.cells[cell] << ", game "
                          << gamesPlayed << ", move " << s.moveNumber;
    }
  }

  // The line-count table: both tallies, and the winner's column turned over at the end.
  void checkLineTallies(int linesX, int linesO, std::optional<Side> winner) {
    SparePage expected;
    expected.line(106, 44, 106, 122);
    drawTallies(expected, 58, 77, std::min(linesX, 20));
    drawTallies(expected, 111, 77, std::min(linesO, 20));
    if (winner == Side::X) invertRegion(expected, {56, 75, 104, 106});
    if (winner == Side::O) invertRegion(expected, {108, 75, 155, 106});
    // Beyond twenty lines a star below the tallies.
    std::vector<PageText> stars;
    if (linesX > 20) stars.push_back({76, 122, "*"});
    if (linesO > 20) stars.push_back({126, 122, "*"});
    EXPECT_TRUE(showsTexts(page(), stars, expected.bits(), {56, 74, 155, 122}))
        << "game " << gamesPlayed;
  }

  void checkGamesTable(int wonX, int wonO, int cats) {
    SparePage expected;
    expected.line(70, 170, 70, 230);
    expected.line(119, 170, 119, 230);
    drawTallies(expected, 25, 202, wonX);
    drawTallies(expected, 74, 202, wonO);
    drawTallies(expected, 123, 202, std::min(cats, 10));
    std::vector<PageText> star;
    if (cats > 10) star.push_back({139, 231, "*"});
    EXPECT_TRUE(showsTexts(page(), star, expected.bits(), {22, 201, 176, 231}))
        << "game " << gamesPlayed;
  }

  void checkTurnMarker(std::optional<Side> side) {
    SparePage expected;
    expected.page.drawText(81, 70, "X    O");
    expected.line(106, 44, 106, 122);
    if (side == Side::X) invertRegion(expected, {56, 59, 104, 71});
    if (side == Side::O) invertRegion(expected, {108, 59, 155, 71});
    EXPECT_TRUE(regionMatches(expected, {56, 59, 155, 71})) << "game " << gamesPlayed;
  }

  // The variation panel as it would look drawn afresh with the state's numbers.
  void checkVariationPanel() {
    const GameState& s = state();
    // Numbers stand with a blank before them, where a minus sign would go.
    const auto number = [](int n) { return " " + std::to_string(n); };
    std::vector<PageText> panel;
    if (variation_ == kVariationTimed) {
      lowestClockSeen = std::min({lowestClockSeen, int{s.secondsLeftX}, int{s.secondsLeftO}});
      const bool versusPlayer = opponentMode_ == kVersusPlayer;
      panel = {{54, 252, "SECONDS"},
               {54, 266, "REMAINING"},
               {81, 280, versusPlayer ? "X   O" : "X"},
               {72, 294, number(s.secondsLeftX)}};
      if (versusPlayer) panel.push_back({108, 294, number(s.secondsLeftO)});
    } else if (variation_ == kVariationLimitedPlays) {
      const int playsLeft = session.settings.playsPerPlayer - (s.moveNumber - 1) / 2;
      panel = {{54, 266, "PLAYS"}, {54, 280, "REMAINING"}, {54, 294, number(playsLeft)}};
    }
    EXPECT_TRUE(showsTexts(page(), panel, GraphicsBits{}, {36, 239, 161, 294}))
        << "game " << gamesPlayed << ", move " << s.moveNumber;
  }

  void checkMoveStart() {
    ++movesChecked;
    const GameState& s = state();
    checkVariationPanel();
    EXPECT_EQ(session.screen->highlightedSide(), s.turn);
    checkCells();
    checkLineTallies(s.linesX, s.linesO, std::nullopt);
    checkTurnMarker(s.turn);
    checkGamesTable(s.gamesWonX, s.gamesWonO, s.catsGames);
    linesX_ = s.linesX;
    linesO_ = s.linesO;
  }

  PcKey atPrompt() {
    inGame_ = false;
    const GameState& s = state();
    const bool matchOver = s.gamesWonX == 0 && s.gamesWonO == 0 && s.catsGames == 0;
    GameResult result = GameResult::kResultCats;
    if (matchOver) {
      result =
          wonX_ + 1 == session.settings.gamesToWin ? GameResult::kResultX : GameResult::kResultO;
    } else if (s.gamesWonX > wonX_) {
      result = GameResult::kResultX;
    } else if (s.gamesWonO > wonO_) {
      result = GameResult::kResultO;
    }
    results.push_back(result);
    const bool wonByX = result == GameResult::kResultX;
    const bool wonByO = result == GameResult::kResultO;

    // The last move's lines were counted after the last check; the board is stored empty by now,
    // so only the tallies are held against the counts seen then, allowing the last move's lines.
    checkGamesTable(wonX_ + (wonByX ? 1 : 0), wonO_ + (wonByO ? 1 : 0),
                    cats_ + (result == GameResult::kResultCats ? 1 : 0));
    checkTurnMarker(wonByX   ? std::optional(Side::X)
                    : wonByO ? std::optional(Side::O)
                             : std::nullopt);

    std::string first = "  CATS  ";
    std::string second = "  GAME  ";
    if (matchOver) {
      first = wonByX ? " X WINS " : " O WINS ";
      second = " MATCH  ";
    } else if (wonByX) {
      first = "PLAYER X";
      second = "  WINS  ";
    } else if (wonByO) {
      first = opponentMode_ == kVersusPlayer ? "PLAYER O" : "COMPUTER";
      second = "  WINS  ";
    }
    // The result in its box, the frame still standing in full.
    EXPECT_TRUE(showsTexts(page(),
                           {{36, 252, "╔════════════╗"},
                            {36, 266, "║"},
                            {153, 266, "║"},
                            {36, 280, "║"},
                            {153, 280, "║"},
                            {36, 294, "╚════════════╝"},
                            {63, 266, first},
                            {63, 280, second}},
                           GraphicsBits{}, {36, 239, 161, 294}))
        << "game " << gamesPlayed;

    EXPECT_TRUE(showsTexts(page(),
                           {{36, 315, "Press 'S'   "},
                            {36, 329, "to Start    "},
                            {36, 343, matchOver ? "New Match   " : "New Game    "}},
                           GraphicsBits{}, {36, 302, 152, 343}))
        << "game " << gamesPlayed;

    if (matchOver) {
      matchWinner_ = wonByX ? Side::X : Side::O;
      throw MatchDecided{};
    }
    return charKey('S');
  }

  int choice_;
  short opponentMode_;
  short variation_;
  int menuSteps_ = 0;
  HostTime moveStartedAt_{0};
  bool inGame_ = false;
  int marksChecked_ = -1;
  int wonX_ = 0;
  int wonO_ = 0;
  int cats_ = 0;
  int linesX_ = 0;
  int linesO_ = 0;
  std::optional<Side> matchWinner_;
};

class GraphicsMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(GraphicsMatchTest, EveryMoveAndEveryResultOfAMatchStandOnThePage) {
  GraphicsMatch match(GetParam());
  const std::optional<Side> winner = match.play();
  EXPECT_EQ(match.session.settings.opponentMode, GetParam() >= 4 ? kVersusPlayer : kVersusComputer);
  EXPECT_EQ(match.session.settings.gameVariation, (GetParam() - 1) % 3 + 1);
  ASSERT_TRUE(winner == Side::X || winner == Side::O);
  if (match.session.settings.gameVariation == kVariationTimed) {
    EXPECT_LT(match.lowestClockSeen, 180) << "the clocks never counted";
  }
  EXPECT_GE(match.gamesPlayed, 5);
  EXPECT_GE(match.movesChecked, 5 * 10);
}

std::string variationName(const ::testing::TestParamInfo<int>& info) {
  constexpr std::array<const char*, 6> kNames = {"ComputerFillCube",     "ComputerTimed",
                                                 "ComputerLimitedPlays", "PlayersFillCube",
                                                 "PlayersTimed",         "PlayersLimitedPlays"};
  return kNames[static_cast<std::size_t>(info.param - 1)];
}

INSTANTIATE_TEST_SUITE_P(EveryVariation, GraphicsMatchTest, ::testing::Values(1, 2, 3, 5, 6),
                         variationName);

// Two players filling the cube, with the results foreseen.
TEST(GraphicsGame, TwoPlayersFillingFromTheFirstCellTakeGamesInTurn) {
  GraphicsMatch match(4);
  // Both fill the cube from the first cell on, so the side that starts gets the odd cells,
  // which hold twelve lines to the even cells' six; the starter alternates, so X takes the odd
  // games and the match in the ninth.
  EXPECT_EQ(match.play(), Side::X);
  const std::vector<GameResult> alternate = {
      GameResult::kResultX, GameResult::kResultO, GameResult::kResultX,
      GameResult::kResultO, GameResult::kResultX, GameResult::kResultO,
      GameResult::kResultX, GameResult::kResultO, GameResult::kResultX};
  EXPECT_EQ(match.results, alternate);
  EXPECT_EQ(match.movesChecked, 9 * 26);  // the last cell of each game is played by itself
}

}  // namespace
}  // namespace terno
