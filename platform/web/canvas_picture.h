#pragma once
// CanvasPicture: what the page's canvas shows, kept up to date with the display.
//
// The display is drawn as the graphics edition's window draws it: the monochrome monitor's
// picture (monochrome_render.h), in the largest 4:3 rectangle of the canvas with black bars
// round it (letterbox.h), scaled so that pixels stay crisp and evenly sized (scaler.h). The
// canvas's backing store has one pixel per device pixel, so the browser shows these pixels as
// they are and never smooths them.
//
// Only what changed is drawn again: an update that finds the display unchanged, no blink phase
// turned and the canvas the same size gives nothing to draw, and otherwise gives the rectangle
// of canvas pixels that differ (changed_rect.h). A waiting game therefore costs the page a draw
// only when its cursor or its blinking text turns on or off.
//
// Not even that while the game blinks its own cursor ahead of the clock: each change that turns
// the picture between what the canvas shows and one other look differing in a small rectangle
// is kept as a turn (takeTurn) instead of being drawn, and the page shows the other look over
// the canvas at the turns' times by a small canvas of its own, drawn by a worker, without waking
// the page. The turns are given up, and the display drawn as it stands,
// at the first change that is no such turn, at a new size, or once the last turn has passed.
// Pure, for the web host and its native tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/window/letterbox.h"
#include "platform/window/scaler.h"

namespace terno {

// Canvas pixels, from the top left corner.
struct CanvasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

class CanvasPicture {
 public:
  // Brings the picture up to date with the display as it looks at time `now` on a canvas of
  // this size, and lowers display.changed. Gives the canvas pixels to draw again, or nothing
  // when the canvas shows the picture already.
  std::optional<CanvasRect> update(Display& display, HostTime now, int canvasWidth,
                                   int canvasHeight);

  // The canvas's pixels, row by row, as the canvas takes them: the bytes red, green, blue and
  // opacity of each pixel in turn.
  const std::vector<std::uint32_t>& pixels() const { return canvas_; }
  int width() const { return canvasWidth_; }
  int height() const { return canvasHeight_; }

  // When the blink next turns something on or off, or nothing when nothing blinks.
  // (A steady picture has none: see steady().)
  static std::optional<HostTime> nextBlinkChange(const Display& display, HostTime now);

  // Takes the display's change, made at time `at` ahead of the clock, as a turn of the blink
  // (and lowers display.changed); false when it is none, and then update draws it in its time.
  bool takeTurn(Display& display, HostTime at);
  // The times at which the picture turns to the other look, back, and so on; the canvas shows
  // the first look (what it showed before the first turn).
  const std::vector<HostTime>& turns() const { return turns_; }
  // The other look: its rectangle of canvas pixels and their pixels, row by row, as pixels().
  const CanvasRect& otherRect() const { return otherRect_; }
  const std::vector<std::uint32_t>& otherPixels() const { return otherPixels_; }
  // The turns are given up: the next update draws the display as it stands then.
  void dropTurns(Display& display);

  // For players whom blinking disturbs: the cursor and blinking text are shown steadily.
  void setSteady(bool steady) { steady_ = steady; }
  bool steady() const { return steady_; }

 private:
  void resize(int canvasWidth, int canvasHeight);
  void copyRows(const WindowRect& reached);
  // The canvas pixels of `frame` in `reached`, into `out` (`stride` pixels a row) from its
  // pixel (left, top).
  void scaleRows(const std::vector<std::uint32_t>& frame, const WindowRect& reached,
                 std::uint32_t* out, int stride, int left, int top);

  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> shown_;  // the frame the canvas shows now
  std::vector<std::uint32_t> canvas_;
  std::vector<std::uint32_t> row_;
  std::vector<std::uint32_t> looked_;  // the display looked at by takeTurn
  std::vector<std::uint32_t> other_;   // the other look, while there are turns
  // The display as the canvas shows it, and as the other look shows it (kept off the stack,
  // which is small in a browser).
  std::unique_ptr<Display> shownDisplay_ = std::make_unique<Display>();
  std::unique_ptr<Display> otherDisplay_ = std::make_unique<Display>();
  std::vector<std::uint32_t> otherPixels_;
  CanvasRect otherRect_;
  std::vector<HostTime> turns_;
  FrameScaler scaler_;
  PictureRect picture_;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  bool drawn_ = false;
  bool cursorPhaseShown_ = true;
  bool textPhaseShown_ = true;
  bool steady_ = false;
};

}  // namespace terno
