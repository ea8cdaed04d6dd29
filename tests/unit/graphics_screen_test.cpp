/*
 * Checks what GraphicsEditionScreen draws by comparing whole pages of pixels. The screen draws on
 * the headless host's display, while the expected picture is built separately, as lines on a
 * SparePage or as a list of texts with their positions, or is taken as a snapshot before the step
 * under test. Game data reaches the screen through the fixture's settings and state, which the
 * tests change before they draw. Inversion and erasing are judged by what they leave behind: a
 * second inversion must give back the earlier page, and the draw mode must be back at kModeDraw.
 */
#include "graphics/graphics_edition_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "graphics/board_drawing.h"
#include "page_pixels.h"
#include "page_text.h"
#include "platform/headless/headless_host.h"

namespace terno {
namespace {

using testing_support::describe;
using testing_support::differences;
using testing_support::litPixels;
using testing_support::PageText;
using testing_support::Region;
using testing_support::showsTexts;
using testing_support::SparePage;

class GraphicsScreenTest : public ::testing::Test {
 protected:
  // Each test starts from a cleared game screen, so every lit pixel comes from its own calls.
  GraphicsScreenTest() { screen.clearGameScreen(); }

  // This is the live page, which changes with every drawing call; snapshot() returns a copy that
  // stays as it was.
  const GraphicsBits& bits() { return host.display().graphics; }
  GraphicsPage& page() { return screen.page(); }
  GraphicsBits snapshot() { return bits(); }

  ::testing::AssertionResult pageMatches(const GraphicsBits& expected) {
    // Lists the pixels that differ, so a failure says where the pages part and not just that they
    // do.
    const auto diff = differences(bits(), expected);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(diff);
  }

  // A full game's worth of marks, X and O in turn.
  void markEveryCell() {
    // Odd cells get X and even cells O. The mark goes into the state as well as on the page, so
    // the two agree.
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const short mark = cell % 2 == 1 ? kMarkX : kMarkO;
      state.cells[cell] = mark;
      screen.drawMark(cell, mark);
    }
  }

  // The order of declaration matters: the console is built from the host, and the screen from
  // console, settings and state, so the screen comes last.
  HeadlessHost host;
  Console console{host, {}};
  GameSettings settings = GameSettings::startValues(Edition::kGraphics);
  GameState state;
  GraphicsEditionScreen screen{console, settings, state};
};

// The pixels lit on either page.
GraphicsBits overlay(const GraphicsBits& a, const GraphicsBits& b) {
  GraphicsBits both = a;
  // The pages have the same layout with one bit per pixel, so joining them byte by byte lights a
  // pixel that is lit on either.
  for (std::size_t i = 0; i < both.bytes.size(); ++i) both.bytes[i] |= b.bytes[i];
  return both;
}

// Whether (px, py) lies inside cell's parallelogram, allowing one pixel for the rasterising.
bool insideCell(int cell, int px, int py) {
  // (x, y) is the cell's lower left corner. The cell reaches 34 rows up and is 90 pixels wide, and
  // its sides lean 45 pixels to the right over that height. For a corner at 350, 43, row 43 allows
  // x from 349 to 441 and row 9, where the shift is 45, allows 394 to 486.
  const int x = cellX[cell];
  const int y = cellY[cell];
  if (py > y || py < y - 34) return false;
  const double shift = (y - py) * 45.0 / 34.0;
  return px >= x + shift - 1 && px <= x + 90 + shift + 1;
}

// --- Cursor ------------------------------------------------------------------------------

TEST_F(GraphicsScreenTest, CursorOnTheCentreCellIsItsTwoOutlinesAndHidingTakesExactlyThoseOff) {
  // Each outline repeats its first point at the end, because a polyline does not close itself. The
  // second lies just inside the first, which makes the frame look thicker.
  SparePage outlines;
  outlines.polyline({{398, 189}, {441, 157}, {527, 157}, {484, 189}, {398, 189}});
  outlines.polyline({{400, 188}, {441, 158}, {525, 158}, {484, 188}, {400, 188}});

  state.cursorCell = 14;
  screen.showCursor();
  EXPECT_TRUE(screen.cursorShown());
  EXPECT_TRUE(pageMatches(outlines.bits()));
  screen.hideCursor();
  EXPECT_FALSE(screen.cursorShown());
  EXPECT_TRUE(litPixels(bits()).empty());
  // Hiding works in erase mode; if that mode stayed set, the next mark or text would take pixels
  // away instead of adding them.
  EXPECT_EQ(page().drawMode(), kModeDraw);

  // On a board with an X in the cell, hiding takes the outline off and with it the ends of the
  // X's strokes where they touch it; nothing else changes.
  drawBoard(page());
  // The same strokes as in the first cell, moved 45 to the right and 147 down: 353, 41 becomes
  // 398, 188.
  screen.drawMark(14, kMarkX);
  SparePage expected;
  drawBoard(expected.page);
  expected.line(398, 188, 526, 159);
  expected.line(486, 189, 440, 159);
  expected.line(399, 188, 527, 159);
  expected.line(485, 189, 439, 159);
  ASSERT_TRUE(pageMatches(expected.bits()));
  screen.showCursor();
  screen.hideCursor();
  // The expected page erases the outlines without ever drawing them. Lighting pixels and then
  // clearing the same ones ends as clearing alone does, so this equals showing and hiding.
  expected.page.setDrawMode(kModeErase);
  expected.polyline({{398, 189}, {441, 157}, {527, 157}, {484, 189}, {398, 189}});
  expected.polyline({{400, 188}, {441, 158}, {525, 158}, {484, 188}, {400, 188}});
  EXPECT_TRUE(pageMatches(expected.bits()));
}

TEST_F(GraphicsScreenTest, CursorStaysInsideEveryCell) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    state.cursorCell = static_cast<short>(cell);
    screen.showCursor();
    const auto lit = litPixels(bits());
    // Keeps the loop below from passing on an empty page. One outline of the centre cell has 43 +
    // 86 + 43 + 86 = 258 pixels, so more than 300 also takes both outlines.
    EXPECT_GT(lit.size(), 300u) << "cell " << cell;
    for (const auto& [x, y] : lit) ASSERT_TRUE(insideCell(cell, x, y)) << "cell " << cell;
    screen.hideCursor();
    // The page must be blank again before the next cell, or the leftovers would count as pixels
    // outside it.
    ASSERT_TRUE(litPixels(bits()).empty()) << "cell " << cell;
  }
}

// --- Marks -------------------------------------------------------------------------------

TEST_F(GraphicsScreenTest, XInTheFirstCellIsItsTwoDoubleDiagonals) {
  screen.drawMark(1, kMarkX);
  SparePage x;
  // Each diagonal is drawn twice, the second time one pixel to the side with the same rows, which
  // gives a stroke two pixels wide.
  x.line(353, 41, 481, 12);
  x.line(441, 42, 395, 12);
  x.line(354, 41, 482, 12);
  x.line(440, 42, 394, 12);
  EXPECT_TRUE(pageMatches(x.bits()));
}

TEST_F(GraphicsScreenTest, OIsItsOutlineTwiceThePixelToTheLeftAndUnclosed) {
  screen.drawMark(1, kMarkO);
  // A few outline points of cell 1 (corner 350, 43) and their neighbours to the left.
  for (const auto& [dx, dy] : {std::pair{44, 6}, {33, 11}, {80, 28}, {103, 21}, {72, 6}, {45, 5}}) {
    // dy counts upwards from the corner, so it is subtracted. The second check is the same point
    // from the pass one pixel to the left.
    EXPECT_TRUE(bits().pixel(350 + dx, 43 - dy)) << dx << "," << dy;
    EXPECT_TRUE(bits().pixel(349 + dx, 43 - dy)) << dx << "," << dy;
  }
  for (const auto& [x, y] : litPixels(bits())) {
    // The leftmost outline point has dx 33, and the second pass brings that to 32; the right edge
    // stays at 103 because the shift goes left only.
    ASSERT_TRUE(x >= 350 + 32 && x <= 350 + 103 && y >= 43 - 28 && y <= 43 - 5) << x << "," << y;
  }
  // The oval is hollow.
  EXPECT_FALSE(bits().pixel(350 + 68, 43 - 16));
}

TEST_F(GraphicsScreenTest, MarksLookAlikeInEveryCellAndStayInside) {
  for (const short mark : {kMarkX, kMarkO}) {
    screen.clearGameScreen();
    screen.drawMark(1, mark);
    // The mark in cell 1 is the pattern; every other cell must show it moved by the distance
    // between the two corners.
    const auto first = litPixels(bits());
    for (int cell = 2; cell <= kCellCount; ++cell) {
      screen.clearGameScreen();
      screen.drawMark(cell, mark);
      const auto lit = litPixels(bits());
      // This has to stop the test on a mismatch, because the loop below uses the same index for
      // both lists.
      ASSERT_EQ(lit.size(), first.size()) << "cell " << cell << " mark " << mark;
      for (std::size_t i = 0; i < lit.size(); ++i) {
        // Pairing by index works because a plain shift keeps the pixels in the same scan order. A
        // cell that rounded its strokes differently would fail here even with the right number of
        // pixels.
        ASSERT_EQ(lit[i].first - first[i].first, cellX[cell] - cellX[1]) << "cell " << cell;
        ASSERT_EQ(lit[i].second - first[i].second, cellY[cell] - cellY[1]) << "cell " << cell;
        ASSERT_TRUE(insideCell(cell, lit[i].first, lit[i].second)) << "cell " << cell;
      }
    }
  }
}

// --- Line highlight ----------------------------------------------------------------------

TEST_F(GraphicsScreenTest, HighlightOnThenOffRestoresEveryPixelForEveryLine) {
  screen.drawGameScreen();
  // With every cell marked, the bands cross both lit and blank pixels, so a highlight that set or
  // cleared pixels instead of inverting them could not be undone.
  markEveryCell();
  const GraphicsBits before = snapshot();
  for (int line = 1; line <= kLineCount; ++line) {
    const auto cells = lineCells(line);
    const std::array<short, 3> three = {static_cast<short>(cells[0]), static_cast<short>(cells[1]),
                                        static_cast<short>(cells[2])};
    // The highlight inverts, so the same call with false does not need to know what was under the
    // band.
    screen.setLineHighlight(three, true);
    EXPECT_EQ(page().drawMode(), kModeDraw);
    const auto changed = differences(bits(), before);
    // A band of 29 rows of 82 pixels in each of the three cells, and nothing outside them.
    ASSERT_EQ(changed.size(), 3u * 29 * 82) << "line " << line;
    for (const auto& [x, y] : changed) {
      ASSERT_TRUE(insideCell(three[0], x, y) || insideCell(three[1], x, y) ||
                  insideCell(three[2], x, y))
          << "line " << line << " at " << x << "," << y;
    }
    // The second inversion must cover the same pixels as the first; the page is compared whole, so
    // a band off by one pixel shows up, and it would also spoil the lines that follow.
    screen.setLineHighlight(three, false);
    ASSERT_TRUE(pageMatches(before)) << "line " << line;
  }
}

// --- Tally marks -------------------------------------------------------------------------

// The expected tally of five from a base: four strokes two pixels wide, struck diagonally.
void drawFive(SparePage& page, int bx, int by) {
  // The strokes stand five pixels apart and are 13 rows high, both ends included. From base 58
  // they start at 58, 63, 68 and 73, and the doubled diagonal ends at 74.
  for (const int x : {bx, bx + 5, bx + 10, bx + 15}) {
    page.line(x, by, x, by + 12);
    page.line(x + 1, by, x + 1, by + 12);
  }
  page.line(bx, by, bx + 15, by + 12);
  page.line(bx + 1, by, bx + 16, by + 12);
}

TEST_F(GraphicsScreenTest, LineTalliesOfFiveSixTwentyAndTwentyOne) {
  struct Case {
    Side side;
    int count;
    int baseX;
    int starX;
  };
  // Five ends a group, six opens the next one, twenty fills the space and twenty-one goes beyond
  // it. The star has a column of its own for each side.
  for (const Case c :
       {Case{Side::X, 5, 58, 76}, Case{Side::X, 6, 58, 76}, Case{Side::X, 20, 58, 76},
        Case{Side::X, 21, 58, 76}, Case{Side::O, 6, 111, 126}, Case{Side::O, 21, 111, 126}}) {
    SCOPED_TRACE("side " + std::string(1, sideLetter(c.side)) + " count " +
                 std::to_string(c.count));
    screen.clearGameScreen();
    // The game shows every new count as it comes.
    for (int n = 1; n <= c.count; ++n) screen.showLineCount(c.side, n);
    SparePage tallies;
    // Every case has at least five, so the first group is always there.
    drawFive(tallies, c.baseX, 77);
    // The sixth mark is the first stroke of the next group, 25 pixels to the right: for X at 83
    // and 84.
    if (c.count == 6) {
      tallies.line(c.baseX + 25, 77, c.baseX + 25, 89);
      tallies.line(c.baseX + 26, 77, c.baseX + 26, 89);
    }
    // Twenty and twenty-one have the same strokes, four groups in two rows with the second row 15
    // pixels lower. Only the star tells them apart.
    if (c.count >= 20) {
      drawFive(tallies, c.baseX + 25, 77);
      drawFive(tallies, c.baseX, 92);
      drawFive(tallies, c.baseX + 25, 92);
    }
    // Beyond twenty a star below the tallies says there are more.
    std::vector<PageText> star;
    if (c.count > 20) star.push_back({c.starX, 122, "*"});
    EXPECT_TRUE(showsTexts(bits(), star, tallies.bits()));
  }
}

TEST_F(GraphicsScreenTest, ElevenDrawnGamesShowTenMarksAndAStarAndMoreChangeNothing) {
  // Counts are shown one after another as in play. The second group starts at 148, 25 pixels after
  // the first.
  for (int n = 1; n <= 11; ++n) screen.showCatsGames(n);
  SparePage tallies;
  drawFive(tallies, 123, 202);
  drawFive(tallies, 148, 202);
  EXPECT_TRUE(showsTexts(bits(), {{139, 231, "*"}}, tallies.bits()));
  screen.showCatsGames(12);
  // The count jumps from 12 to 15 here, so a repeated or skipped count past the star must leave
  // the page alone too.
  screen.showCatsGames(15);
  EXPECT_TRUE(showsTexts(bits(), {{139, 231, "*"}}, tallies.bits()));
}

TEST_F(GraphicsScreenTest, GamesWonStandInTheirColumns) {
  // Here the count comes at once, without 1 and 2 before it, so a single call has to draw all the
  // strokes up to it.
  screen.showGamesWon(Side::X, 3);
  screen.showGamesWon(Side::O, 2);
  SparePage expected;
  for (const int x : {25, 30, 35, 74, 79}) {
    expected.line(x, 202, x, 214);
    expected.line(x + 1, 202, x + 1, 214);
  }
  EXPECT_TRUE(pageMatches(expected.bits()));
}

// --- The game screen and the turn marker -------------------------------------------------

TEST_F(GraphicsScreenTest, GameScreenShowsOnlyTheCountsAboveZero) {
  screen.drawGameScreen();
  const GraphicsBits empty = snapshot();
  // No tally, no zero: the three games columns are blank below their headings.
  for (const int x0 : {22, 71, 120}) {
    // The area starts one pixel in from the column's left edge and covers the rows of the tallies
    // and of the star.
    const auto lit = litPixels(bits(), {x0 + 1, 201, x0 + 47, 231});
    EXPECT_TRUE(lit.empty()) << "column at " << x0 << ": " << describe(lit);
  }

  // drawGameScreen takes the counts from the state, so they are set before it and no single tally
  // is drawn by the test itself.
  state.gamesWonX = 2;
  state.gamesWonO = 1;
  state.catsGames = 11;
  screen.clearGameScreen();
  screen.drawGameScreen();
  SparePage tallies;
  for (const int x : {25, 30, 74}) {
    tallies.line(x, 202, x, 214);
    tallies.line(x + 1, 202, x + 1, 214);
  }
  drawFive(tallies, 123, 202);
  drawFive(tallies, 148, 202);
  // The counts, and the star of more than ten drawn games, are all that changed.
  EXPECT_TRUE(showsTexts(bits(), {{139, 231, "*"}}, overlay(empty, tallies.bits())));
}

TEST_F(GraphicsScreenTest, TurnMarkerFollowsTurnAndSwappingTwiceRestoresThePage) {
  // The marker is placed from state.turn when the screen is drawn, so the turn has to be set
  // first.
  state.turn = Side::O;
  screen.drawGameScreen();
  EXPECT_EQ(screen.highlightedSide(), Side::O);
  const GraphicsBits markerOnO = snapshot();

  state.turn = Side::X;
  screen.clearGameScreen();
  screen.drawGameScreen();
  EXPECT_EQ(screen.highlightedSide(), Side::X);
  const GraphicsBits markerOnX = snapshot();

  // The two pictures differ exactly by the two bands over the headings.
  for (const auto& [x, y] : differences(markerOnX, markerOnO)) {
    ASSERT_TRUE(y >= 59 && y <= 71 && ((x >= 56 && x <= 104) || (x >= 108 && x <= 155)))
        << x << "," << y;
  }
  // Each page has one heading inverted, so both bands differ in full. X covers columns 56 to 104
  // and O 108 to 155, that is 49 and 48 columns over 13 rows: 97 * 13 = 1261 pixels.
  EXPECT_EQ(differences(markerOnX, markerOnO).size(), (49u + 48u) * 13);

  // A swap inverts both bands, which moves the marker without a redraw: it must give the very page
  // that drawing with O to move gave.
  screen.swapTurnHighlight();
  EXPECT_EQ(screen.highlightedSide(), Side::O);
  EXPECT_TRUE(pageMatches(markerOnO));
  EXPECT_EQ(page().drawMode(), kModeDraw);
  screen.swapTurnHighlight();
  EXPECT_EQ(screen.highlightedSide(), Side::X);
  EXPECT_TRUE(pageMatches(markerOnX));
}

TEST_F(GraphicsScreenTest, RemovingTheTurnMarkerLeavesBothHeadingsPlain) {
  for (const Side side : {Side::X, Side::O}) {
    state.turn = side;
    screen.clearGameScreen();
    screen.drawGameScreen();
    screen.removeTurnHighlight();
    // Removing the marker keeps the side it stood on, so highlightedSide() does not tell whether a
    // marker can be seen.
    EXPECT_EQ(screen.highlightedSide(), side);
    // The two letters and the line between the columns, and not a pixel of a band.
    SparePage divider;
    // The divider stands in the gap between the two bands, 104 and 108. The comparison is limited
    // to the headings' area, so the rest of the game screen plays no part.
    divider.line(106, 44, 106, 122);
    EXPECT_TRUE(
        showsTexts(bits(), {{81, 70, "X"}, {126, 70, "O"}}, divider.bits(), {56, 59, 155, 71}))
        << "side " << sideLetter(side);
  }
}

// --- Status lines and panels -------------------------------------------------------------

TEST_F(GraphicsScreenTest, StatusLinesShowAndClear) {
  screen.showStatus("Box Occupied", std::string_view("Choose Again"));
  EXPECT_TRUE(screen.statusShown());
  EXPECT_TRUE(showsTexts(bits(), {{36, 322, "Box Occupied"}, {36, 336, "Choose Again"}}));

  // A first text alone leaves the second line standing, and a shorter text the longer's tail.
  screen.showStatus("X'S TURN", std::nullopt);
  EXPECT_TRUE(showsTexts(bits(), {{36, 322, "X'S TURNpied"}, {36, 336, "Choose Again"}}));

  screen.clearStatus();
  EXPECT_FALSE(screen.statusShown());
  EXPECT_TRUE(litPixels(bits()).empty());
}

TEST_F(GraphicsScreenTest, FallingClockLeavesNoStrayDigit) {
  settings.opponentMode = kVersusPlayer;
  struct Case {
    int from;
    int to;
    std::string fromText;  // as the panel shows the number
    std::string toText;
  };
  // In the first two cases the number loses a digit, so " 99" is one character shorter than " 100"
  // and the old last 0 has to be covered. The third keeps its length.
  for (const Case& c :
       {Case{100, 99, " 100", " 99"}, Case{10, 9, " 10", " 9"}, Case{180, 179, " 180", " 179"}}) {
    SCOPED_TRACE(c.fromText + " to" + c.toText);
    screen.clearGameScreen();
    screen.showClockPanel(c.from, c.from);
    screen.showClock(Side::X, c.to);
    // The page shows the panel as if drawn afresh with the new numbers: no digit is left over.
    const auto panel = [](const std::string& secondsX, const std::string& secondsO) {
      return std::vector<PageText>{{54, 252, "SECONDS"},
                                   {54, 266, "REMAINING"},
                                   {81, 280, "X   O"},
                                   {72, 294, secondsX},
                                   {108, 294, secondsO}};
    };
    // Only X has changed so far, so O must still show the old number.
    EXPECT_TRUE(showsTexts(bits(), panel(c.toText, c.fromText)));
    screen.showClock(Side::O, c.to);
    EXPECT_TRUE(showsTexts(bits(), panel(c.toText, c.toText)));
    screen.clearClockPanel();
    EXPECT_TRUE(litPixels(bits()).empty());
  }
}

TEST_F(GraphicsScreenTest, ClockPanelAgainstTheComputerShowsOnlyX) {
  // In this mode the letter O and its number are left out, though a value for O is still passed
  // in.
  settings.opponentMode = kVersusComputer;
  screen.showClockPanel(180, 180);
  std::vector<PageText> panel = {
      {54, 252, "SECONDS"}, {54, 266, "REMAINING"}, {81, 280, "X"}, {72, 294, " 180"}};
  EXPECT_TRUE(showsTexts(bits(), panel));
  screen.showTimeExpired();
  // The new line stands 14 pixels, one text row, above the panel, whose own texts remain.
  panel.push_back({54, 238, "TIME EXPIRED"});
  EXPECT_TRUE(showsTexts(bits(), panel));
}

TEST_F(GraphicsScreenTest, PlaysPanelCountsDownAndClears) {
  screen.showPlaysPanel(10);
  screen.showPlaysLeft(9);
  // The trailing blank of the new count takes the last digit of " 10" away.
  EXPECT_TRUE(showsTexts(bits(), {{54, 266, "PLAYS"}, {54, 280, "REMAINING"}, {54, 294, " 9"}}));
  screen.clearPlaysPanel();
  EXPECT_TRUE(litPixels(bits()).empty());
}

// --- Check marks -------------------------------------------------------------------------

// The line cue's three checks, each followed by a blank, climbing to the right.
const std::vector<PageText> kLineChecks = {{36, 322, "√ "}, {54, 317, "√ "}, {72, 312, "√ "}};

TEST_F(GraphicsScreenTest, LineChecksStandAndClear) {
  for (int k = 1; k <= 3; ++k) screen.showLineCheck(k);
  EXPECT_TRUE(showsTexts(bits(), kLineChecks));
  // The checks stand on three different heights, 322, 317 and 312, so clearing a single text row
  // would leave parts of them.
  screen.clearLineChecks();
  EXPECT_TRUE(litPixels(bits()).empty());
}

TEST_F(GraphicsScreenTest, PromptCoversTheTuneChecksCompletely) {
  screen.clearPromptLines();
  // Check k stands at 36 + 9 * (k - 1) and 342 - 5 * (k - 1), so the sixth is at 81, 317.
  for (int k = 1; k <= 6; ++k) screen.showTuneCheck(k);
  // Six checks climbing up and to the right, one cell apart.
  EXPECT_TRUE(showsTexts(bits(), {{36, 342, "√"},
                                  {45, 337, "√"},
                                  {54, 332, "√"},
                                  {63, 327, "√"},
                                  {72, 322, "√"},
                                  {81, 317, "√"}}));

  // Nothing clears the checks first; the prompt itself must cover them. Its three lines of twelve
  // cells fill x 36 to 143 and y 302 to 343, and the checks lie within x 36 to 89 and y 304 to
  // 342. The trailing blanks are needed for this, since a blank writes its whole cell.
  screen.showStartPrompt(true);
  EXPECT_TRUE(showsTexts(
      bits(), {{36, 315, "Press 'S'   "}, {36, 329, "to Start    "}, {36, 343, "New Match   "}}));
  screen.clearPromptLines();
  EXPECT_TRUE(litPixels(bits()).empty());
}

// --- End of the game ---------------------------------------------------------------------

// The result box as it stands: the full double frame, 14 cells wide, and the two texts.
std::vector<PageText> resultBox(const std::string& first, const std::string& second) {
  // The frame is 14 cells of nine pixels, so its right side starts at 36 + 13 * 9 = 153. The two
  // texts begin in the fourth cell, at 63, and have eight characters each.
  return {{36, 252, "╔════════════╗"},
          {36, 266, "║"},
          {153, 266, "║"},
          {36, 280, "║"},
          {153, 280, "║"},
          {36, 294, "╚════════════╝"},
          {63, 266, first},
          {63, 280, second}};
}

// The cells of the box with both edges included: the top text row reaches 13 pixels above its base
// at 252, and the last column is 36 + 126 - 1 = 161.
constexpr Region kResultBoxCells{36, 239, 161, 294};

TEST_F(GraphicsScreenTest, ResultsInvertTheirHeadingsAndStandInTheFullFrame) {
  struct Case {
    GameResult result;
    short opponent;
    std::vector<Region> bands;
    std::string first;
    std::string second;
  };
  // A drawn game inverts one heading, a win two: the winner's line tally and the winner's games
  // column. The opponent changes only the name shown for O, not the bands.
  const std::vector<Case> cases = {
      {GameResult::kResultCats, kVersusComputer, {{121, 182, 176, 197}}, "  CATS  ", "  GAME  "},
      {GameResult::kResultX,
       kVersusComputer,
       {{56, 75, 104, 106}, {22, 182, 68, 197}},
       "PLAYER X",
       "  WINS  "},
      {GameResult::kResultO,
       kVersusComputer,
       {{108, 75, 155, 106}, {72, 182, 117, 197}},
       "COMPUTER",
       "  WINS  "},
      {GameResult::kResultO,
       kVersusPlayer,
       {{108, 75, 155, 106}, {72, 182, 117, 197}},
       "PLAYER O",
       "  WINS  "},
  };
  const auto inside = [](const Region& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    settings.opponentMode = c.opponent;
    screen.clearGameScreen();
    screen.drawGameScreen();
    // The marker goes before the snapshot is taken, so the differences found later belong to the
    // result alone.
    screen.removeTurnHighlight();
    const GraphicsBits before = snapshot();
    screen.showGameResult(c.result);
    EXPECT_EQ(screen.waitingPhase(), 1);
    EXPECT_EQ(page().drawMode(), kModeDraw);
    // Inside the bands every pixel is turned over.
    for (const Region& r : c.bands) {
      for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
          // The bands end at row 197 and the box begins at 239, so no band pixel is also covered
          // by the box.
          ASSERT_NE(bits().pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
      }
    }
    // The box stands over the blank panel, and nothing else changed.
    EXPECT_TRUE(showsTexts(bits(), resultBox(c.first, c.second), before, kResultBoxCells));
    // The comparison of texts looked only inside the box. This loop covers the rest of the page: a
    // changed pixel must lie in the box or in a band.
    for (const auto& [x, y] : differences(bits(), before)) {
      bool explained = inside(kResultBoxCells, x, y);
      for (const Region& r : c.bands) explained = explained || inside(r, x, y);
      ASSERT_TRUE(explained) << x << "," << y;
    }
  }
}

TEST_F(GraphicsScreenTest, MatchResultReplacesTheTextsInTheSameFrame) {
  screen.showGameResult(GameResult::kResultX);
  // The frame is not drawn again here. The new texts have eight characters like the old ones, so
  // they replace them completely.
  screen.showMatchResult(Side::X);
  EXPECT_TRUE(
      showsTexts(bits(), resultBox(" X WINS ", " MATCH  "), GraphicsBits{}, kResultBoxCells));
}

TEST_F(GraphicsScreenTest, RunningFrameGoesThroughFourPhasesAndStartsAgainAtOne) {
  // The double lines come and go in pairs, so the frame seems to run round the box.
  struct Phase {
    std::string top;
    std::string sides;  // left and right of the upper text row, then of the lower
    std::string bottom;
  };
  const std::vector<Phase> phases = {
      {"╔  ══  ══  ══ ", "║  ║", " ══  ══  ══  ╝"},
      {"╔═  ══  ══  ═╗", "    ", "╚═  ══  ══  ═╝"},
      {" ══  ══  ══  ╗", " ║║ ", "╚  ══  ══  ══ "},
      {"  ══  ══  ══  ", "║║║║", "  ══  ══  ══  "},
  };
  screen.showGameResult(GameResult::kResultCats);
  // The second round shows that phase four is followed by phase one and that each phase overwrites
  // all that the one before it drew.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t p = 0; p < phases.size(); ++p) {
      SCOPED_TRACE("phase " + std::to_string(p + 1));
      // waitingPhase() names the phase that the next animateResultFrame() will draw, so it is read
      // before the call.
      ASSERT_EQ(screen.waitingPhase(), static_cast<int>(p + 1));
      screen.animateResultFrame();
      EXPECT_EQ(testing_support::readText(bits(), 36, 252, 14), phases[p].top);
      // The four side cells are read in the order left and right of the upper row, then left and
      // right of the lower one, as the table lists them.
      EXPECT_EQ(testing_support::readText(bits(), 36, 266, 1) +
                    testing_support::readText(bits(), 153, 266, 1) +
                    testing_support::readText(bits(), 36, 280, 1) +
                    testing_support::readText(bits(), 153, 280, 1),
                phases[p].sides);
      EXPECT_EQ(testing_support::readText(bits(), 36, 294, 14), phases[p].bottom);
      // The texts inside the frame stay as they were.
      EXPECT_EQ(testing_support::readText(bits(), 63, 266, 8), "  CATS  ");
      EXPECT_EQ(testing_support::readText(bits(), 63, 280, 8), "  GAME  ");
    }
  }
  // A new result starts its frame at the first phase again.
  screen.animateResultFrame();
  // After two full rounds the waiting phase is one anyway; the extra step before this moves it to
  // two, so the check below can tell a restart from no change.
  screen.showGameResult(GameResult::kResultX);
  EXPECT_EQ(screen.waitingPhase(), 1);
}

// --- Opening ------------------------------------------------------------------------------

TEST_F(GraphicsScreenTest, OpeningEndsItsFifteenStepsInOrderAndIgnoresTheSpeed) {
  std::vector<int> steps;
  const auto noteStep = [&steps](int step) { steps.push_back(step); };
  settings.speed = 1;
  HostTime start = host.now();
  screen.drawIntro(noteStep);
  const HostTime atSpeedOne = host.now() - start;
  std::vector<int> expected(15);
  for (int k = 1; k <= 15; ++k) expected[static_cast<std::size_t>(k - 1)] = k;
  EXPECT_EQ(steps, expected);
  // Without this, an opening that took no time at all would pass the comparison of the two speeds.
  EXPECT_GT(atSpeedOne, HostTime::zero());

  settings.speed = 99;
  screen.clearGameScreen();
  start = host.now();
  screen.drawIntro(noteStep);
  // Only the time of the second run is compared. Its steps are added to the same list, which was
  // already checked.
  EXPECT_EQ(host.now() - start, atSpeedOne);
}

// --- The line cue's check marks ----------------------------------------------------------

TEST_F(GraphicsScreenTest, LineChecksComeOneAtATimeInARisingRow) {
  for (std::size_t k = 1; k <= 3; ++k) {
    screen.showLineCheck(static_cast<int>(k));
    // After check k the page must hold exactly the first k entries, so a check that came too early
    // or wiped an earlier one is caught at its own step.
    EXPECT_TRUE(
        showsTexts(bits(), std::vector<PageText>(kLineChecks.begin(), kLineChecks.begin() + k)))
        << "check " << k;
  }
}

}  // namespace
}  // namespace terno
