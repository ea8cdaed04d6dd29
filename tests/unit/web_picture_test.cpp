// The web host's pure parts: what reaches the canvas and when, and the pacing of its waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/web/canvas_picture.h"
#include "platform/web/wait_pacer.h"
#include "platform/window/monochrome_render.h"

namespace terno {
namespace {

using std::chrono::milliseconds;

constexpr int kCanvasWidth = 1440;
constexpr int kCanvasHeight = 1080;

// The text screen of a waiting move: some text and the cursor blinking in one cell.
Display waitingTextScreen() {
  Display display;
  for (int column = 1; column <= 20; ++column) display.text.at(3, column).character = 'A';
  display.text.cursor = TextCursor{true, 12, 52, 12, 13};
  return display;
}

// The canvas pixels that show text cell (row, column), with the one spare pixel the scaling
// adds round a change.
CanvasRect cellOnCanvas(int row, int column) {
  const int left = (column - 1) * 9 * kCanvasWidth / kFrameWidth;
  const int right = column * 9 * kCanvasWidth / kFrameWidth;
  const int top = (row - 1) * 14 * kCanvasHeight / kFrameHeight;
  const int bottom = row * 14 * kCanvasHeight / kFrameHeight;
  return CanvasRect{left - 1, top - 1, right - left + 3, bottom - top + 3};
}

bool within(const CanvasRect& inner, const CanvasRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST(CanvasPicture, AWaitingMoveIsDrawnOnlyWhenTheCursorTurnsOnOrOff) {
  Display display = waitingTextScreen();
  CanvasPicture picture;
  const auto first = picture.update(display, HostTime{0}, kCanvasWidth, kCanvasHeight);
  ASSERT_EQ(first, (CanvasRect{0, 0, kCanvasWidth, kCanvasHeight}));
  EXPECT_FALSE(display.changed);

  // The host looks every few milliseconds for two seconds; the cursor turns every 267 ms.
  std::vector<HostTime> drawnAt;
  for (HostTime t = milliseconds(5); t <= milliseconds(2000); t += milliseconds(5)) {
    const auto rect = picture.update(display, t, kCanvasWidth, kCanvasHeight);
    if (!rect) continue;
    drawnAt.push_back(t);
    EXPECT_TRUE(within(*rect, cellOnCanvas(12, 52)))
        << "a blink redraws more than the cursor's cell: " << rect->x << "," << rect->y << " "
        << rect->width << " x " << rect->height;
  }
  ASSERT_EQ(drawnAt.size(), 7u);  // at 267, 534, ... 1869 ms
  for (std::size_t i = 0; i < drawnAt.size(); ++i) {
    const HostTime turn = HostTime(kCursorBlinkPhase) * static_cast<int>(i + 1);
    EXPECT_GE(drawnAt[i], turn);
    EXPECT_LT(drawnAt[i], turn + milliseconds(5));
  }
  EXPECT_EQ(CanvasPicture::nextBlinkChange(display, milliseconds(2000)), milliseconds(2136));
}

TEST(CanvasPicture, AStillPageIsNotDrawnAgainAndAChangeSendsOnlyItsRectangle) {
  Display display;
  display.mode = DisplayMode::kGraphics;
  CanvasPicture picture;
  ASSERT_TRUE(picture.update(display, HostTime{0}, kCanvasWidth, kCanvasHeight));
  EXPECT_EQ(CanvasPicture::nextBlinkChange(display, HostTime{0}), std::nullopt);
  for (HostTime t = milliseconds(10); t <= milliseconds(3000); t += milliseconds(10)) {
    ASSERT_FALSE(picture.update(display, t, kCanvasWidth, kCanvasHeight)) << t.count();
  }
  // Written, but to the same picture: nothing to send.
  display.changed = true;
  EXPECT_FALSE(picture.update(display, milliseconds(3010), kCanvasWidth, kCanvasHeight));

  // One pixel lit at (360, 174), the middle of the page: two canvas pixels each way, and the
  // spare one round them.
  display.graphics.bytes[174 * GraphicsBits::kBytesPerRow + 45] = 0x80;
  display.changed = true;
  const auto rect = picture.update(display, milliseconds(3020), kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(rect);
  EXPECT_TRUE(within(*rect, CanvasRect{719, 538, 5, 7}))
      << rect->x << "," << rect->y << " " << rect->width << " x " << rect->height;
  const std::uint32_t lit = picture.pixels()[541 * kCanvasWidth + 721];
  EXPECT_EQ(lit, 0xFFFFFFFFu);
  EXPECT_EQ(picture.pixels()[541 * kCanvasWidth + 700], 0xFF000000u);  // dark, but opaque
}

TEST(CanvasPicture, ANewCanvasSizeIsDrawnWholeWithBarsRoundTheFourToThreePicture) {
  Display display = waitingTextScreen();
  display.text.cursor.visible = false;
  for (TextCell& cell : display.text.cells) cell = TextCell{' ', 0x70};  // reverse: all lit
  CanvasPicture picture;
  ASSERT_TRUE(picture.update(display, HostTime{0}, kCanvasWidth, kCanvasHeight));
  ASSERT_FALSE(picture.update(display, milliseconds(20), kCanvasWidth, kCanvasHeight));

  // A wide canvas (the stage of a full-screen desktop): bars left and right.
  const auto rect = picture.update(display, milliseconds(40), 1920, 1080);
  EXPECT_EQ(rect, (CanvasRect{0, 0, 1920, 1080}));
  ASSERT_EQ(picture.pixels().size(), 1920u * 1080u);
  EXPECT_EQ(picture.width(), 1920);
  const auto at = [&](int x, int y) { return picture.pixels()[y * 1920 + x]; };
  EXPECT_EQ(at(239, 540), 0xFF000000u);  // the left bar
  EXPECT_EQ(at(240, 540), 0xFFAAAAAAu);  // the picture, 1440 wide
  EXPECT_EQ(at(1679, 540), 0xFFAAAAAAu);
  EXPECT_EQ(at(1680, 540), 0xFF000000u);  // the right bar
  EXPECT_TRUE(std::all_of(picture.pixels().begin(), picture.pixels().end(),
                          [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; }));
}

// The game's own blink of its board cursor while a move waits: a block printed in one cell and
// taken away again, changed ahead of the clock.
TEST(CanvasPicture, TheGamesOwnBlinkAheadOfTheClockBecomesTurnsShownOverTheCanvas) {
  Display display = waitingTextScreen();
  display.text.cursor.visible = false;
  CanvasPicture picture;
  ASSERT_TRUE(picture.update(display, HostTime{0}, kCanvasWidth, kCanvasHeight));
  const std::vector<std::uint32_t> firstLook = picture.pixels();
  TextCell& cell = display.text.at(10, 40);

  // Before anything is drawn there is no look to turn from.
  {
    Display fresh = display;
    fresh.changed = true;
    CanvasPicture blank;
    EXPECT_FALSE(blank.takeTurn(fresh, milliseconds(10)));
  }

  // Shown, hidden, shown, hidden: four turns, none drawn; the other look is the block's cell.
  const std::vector<HostTime> times{milliseconds(600), milliseconds(900), milliseconds(1500),
                                    milliseconds(1820)};
  for (std::size_t i = 0; i < times.size(); ++i) {
    cell.character = i % 2 == 0 ? 219 : ' ';
    display.changed = true;
    ASSERT_TRUE(picture.takeTurn(display, times[i])) << i;
    EXPECT_FALSE(display.changed);
    EXPECT_FALSE(picture.update(display, times[i] - milliseconds(1), kCanvasWidth, kCanvasHeight));
  }
  EXPECT_EQ(picture.turns(), times);
  // Written again but the same look: no turn.
  display.changed = true;
  ASSERT_TRUE(picture.takeTurn(display, milliseconds(1900)));
  EXPECT_EQ(picture.turns().size(), 4u);
  EXPECT_EQ(picture.pixels(), firstLook);
  const CanvasRect rect = picture.otherRect();
  EXPECT_TRUE(within(rect, cellOnCanvas(10, 40)))
      << rect.x << "," << rect.y << " " << rect.width << " x " << rect.height;

  // The other look is, to the pixel, what the canvas shows of the block when it is drawn.
  Display shown = display;
  shown.text.at(10, 40).character = 219;
  shown.changed = true;
  CanvasPicture drawn;
  ASSERT_TRUE(drawn.update(shown, HostTime{0}, kCanvasWidth, kCanvasHeight));
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      ASSERT_EQ(picture.otherPixels()[y * rect.width + x],
                drawn.pixels()[(rect.y + y) * kCanvasWidth + rect.x + x])
          << x << "," << y;
    }
  }

  // A change of more than a blink is drawn in its time; the turns are given up and the canvas
  // shows the display as it stands.
  for (int column = 1; column <= 80; ++column) display.text.at(20, column).character = 'B';
  display.changed = true;
  EXPECT_FALSE(picture.takeTurn(display, milliseconds(2000)));
  EXPECT_TRUE(picture.update(display, milliseconds(2000), kCanvasWidth, kCanvasHeight));
  EXPECT_TRUE(picture.turns().empty());

  // After the last turn the canvas takes the look the blink came to.
  cell.character = 219;
  display.changed = true;
  ASSERT_TRUE(picture.takeTurn(display, milliseconds(2300)));
  EXPECT_FALSE(picture.update(display, milliseconds(2299), kCanvasWidth, kCanvasHeight));
  const auto settled = picture.update(display, milliseconds(2300), kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(settled);
  EXPECT_TRUE(within(*settled, cellOnCanvas(10, 40)));
  EXPECT_TRUE(picture.turns().empty());

  // The card's own blinking cursor is drawn by the clock, not taken as turns.
  display.text.cursor.visible = true;
  cell.character = ' ';
  display.changed = true;
  EXPECT_FALSE(picture.takeTurn(display, milliseconds(2600)));
}

// A browser's sleeps: a timer set from a timer fires no sooner than 4 ms later.
HostTime browserSleep(HostTime asked) {
  return std::max(asked, HostTime(milliseconds(4)));
}

TEST(WaitPacer, ARunOfShortWaitsKeepsItsLengthAlthoughEachSleepOverruns) {
  // The graphics edition's dotted frame: 137 points, 2.5 ms apart.
  WaitPacer pacer;
  HostTime clock{0};
  const HostTime each{2500};
  for (int i = 0; i < 137; ++i) {
    const HostTime until = clock + each;
    const HostTime sleep = pacer.sleepFor(until - clock);
    if (sleep <= HostTime{0}) continue;  // the debt covered it: no sleep at all
    const HostTime planned = clock + sleep;
    clock += browserSleep(sleep);
    pacer.overran(clock - planned);
  }
  const HostTime meant = each * 137;
  EXPECT_GE(clock, meant - milliseconds(4));
  EXPECT_LE(clock, meant + milliseconds(4));
  // Without the pacer every point would take 4 ms.
  EXPECT_GT(browserSleep(each) * 137, meant + milliseconds(150));
}

TEST(WaitPacer, ALongOverrunIsNotMadeUpAndTheDebtIsTakenOffTheNextSleep) {
  WaitPacer pacer;
  pacer.overran(milliseconds(1000));  // a tab in the background
  EXPECT_EQ(pacer.owed(), HostTime{0});
  EXPECT_EQ(pacer.sleepFor(milliseconds(10)), milliseconds(10));

  pacer.overran(milliseconds(3));
  EXPECT_EQ(pacer.sleepFor(milliseconds(10)), milliseconds(7));
  EXPECT_EQ(pacer.owed(), HostTime{0});

  pacer.overran(milliseconds(3));
  EXPECT_EQ(pacer.sleepFor(milliseconds(2)), HostTime{0});  // covered: the wait is over
  EXPECT_EQ(pacer.owed(), milliseconds(1));
  EXPECT_EQ(pacer.sleepFor(HostTime{-5}), HostTime{0});  // already late: nothing to sleep
  EXPECT_EQ(pacer.owed(), milliseconds(1));

  for (int i = 0; i < 20; ++i) pacer.overran(milliseconds(20));
  EXPECT_EQ(pacer.owed(), kMostOwed);  // never more than a little is owed
}

}  // namespace
}  // namespace terno
