#include "platform/web/canvas_picture.h"

#include <algorithm>

#include "platform/window/changed_rect.h"
#include "platform/window/monochrome_render.h"

namespace terno {
namespace {

// What blinks on the display: the cursor, and text with the blink attribute. Only the text
// screen blinks; the page has neither.
struct Blinking {
  bool cursor = false;
  bool text = false;
};

Blinking blinkingOn(const Display& display) {
  if (display.mode != DisplayMode::kText) return {};
  return Blinking{display.text.cursor.visible,
                  std::any_of(display.text.cells.begin(), display.text.cells.end(),
                              [](const TextCell& cell) { return cell.blinking(); })};
}

// Whether two displays look the same, whatever their blink phases.
bool sameLook(const Display& a, const Display& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == DisplayMode::kGraphics) return a.graphics.bytes == b.graphics.bytes;
  return a.text.cells == b.text.cells && a.text.cursor == b.text.cursor;
}

// The first multiple of phase strictly after now: with a phase of 100, both 200 and 250 give 300.
// On an exact boundary that turn has already happened.
HostTime nextTurn(HostTime now, HostTime phase) {
  return (now / phase + 1) * phase;
}

// Even-numbered phases, counted from time zero, are on, so the state flips exactly at the times
// nextTurn gives.
bool phaseOn(HostTime now, HostTime phase) {
  return (now / phase) % 2 == 0;
}

// 0xRRGGBB as the canvas's bytes: red first, opaque.
std::uint32_t canvasPixel(std::uint32_t rgb) {
  // Red and blue change places because the lowest byte comes first in memory: 0x112233 becomes
  // 0xFF332211, stored as 11 22 33 FF.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

constexpr std::uint32_t kBar = 0xFF000000u;

// A look differing from the canvas's in more than this share of the frame is no blink.
constexpr int kMostBlinkShare = 8;
// Turns closer than this are drawn in their time: the overlay's pictures reach the screen by
// a timer and the compositor's next frame, each a few milliseconds late.
constexpr HostTime kShortestTurn = std::chrono::milliseconds(40);

}  // namespace

std::optional<HostTime> CanvasPicture::nextBlinkChange(const Display& display, HostTime now) {
  const Blinking blinking = blinkingOn(display);
  std::optional<HostTime> next;
  if (blinking.cursor) next = nextTurn(now, kCursorBlinkPhase);
  if (blinking.text) {
    const HostTime textTurn = nextTurn(now, kTextBlinkPhase);
    next = next ? std::min(*next, textTurn) : textTurn;
  }
  return next;
}

void CanvasPicture::resize(int canvasWidth, int canvasHeight) {
  canvasWidth_ = std::max(0, canvasWidth);
  canvasHeight_ = std::max(0, canvasHeight);
  // The bars are painted only here; copyRows writes inside the picture and never touches them.
  canvas_.assign(static_cast<std::size_t>(canvasWidth_) * canvasHeight_, kBar);
  picture_ = letterbox(WindowSize{canvasWidth_, canvasHeight_});
}

std::optional<CanvasRect> CanvasPicture::update(Display& display, HostTime now, int canvasWidth,
                                                int canvasHeight) {
  const bool cursorPhase = steady_ || phaseOn(now, kCursorBlinkPhase);
  const bool textPhase = steady_ || phaseOn(now, kTextBlinkPhase);
  const Blinking blinking = blinkingOn(display);
  const bool blinkTurned = (blinking.cursor && cursorPhase != cursorPhaseShown_) ||
                           (blinking.text && textPhase != textPhaseShown_);
  const bool resized = canvasWidth != canvasWidth_ || canvasHeight != canvasHeight_;
  if (!turns_.empty()) {
    // The page shows the blink until its last turn has passed.
    if (!display.changed && !resized && turns_.back() > now) return std::nullopt;
    dropTurns(display);
  }
  if (drawn_ && !display.changed && !blinkTurned && !resized) return std::nullopt;

  if (frame_.empty()) frame_.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0);
  renderDisplay(display, cursorPhase, textPhase, frame_);
  display.changed = false;
  *shownDisplay_ = display;
  cursorPhaseShown_ = cursorPhase;
  textPhaseShown_ = textPhase;

  bool whole = !drawn_ || resized;
  if (resized) resize(canvasWidth, canvasHeight);
  drawn_ = true;
  const CanvasRect wholeCanvas{0, 0, canvasWidth_, canvasHeight_};
  if (picture_.empty()) {
    shown_ = frame_;
    return whole && !canvas_.empty() ? std::optional(wholeCanvas) : std::nullopt;
  }
  const int sourceHeight = display.mode == DisplayMode::kGraphics ? kPageHeight : kFrameHeight;
  if (scaler_.fit(picture_.width, picture_.height, sourceHeight)) whole = true;

  if (whole) {
    shown_ = frame_;
    copyRows(WindowRect{0, picture_.width - 1, 0, picture_.height - 1});
    return wholeCanvas;
  }
  const std::optional<FrameRect> changed = changedRect(frame_, shown_);
  if (!changed) return std::nullopt;  // drawn again, but the same picture
  shown_ = frame_;
  // Nothing to send when the change lies wholly below the page's rows.
  const std::optional<WindowRect> reached = scaler_.reach(*changed);
  if (!reached) return std::nullopt;
  copyRows(*reached);
  return CanvasRect{picture_.left + reached->firstX, picture_.top + reached->firstY,
                    reached->lastX - reached->firstX + 1, reached->lastY - reached->firstY + 1};
}

void CanvasPicture::copyRows(const WindowRect& reached) {
  scaleRows(frame_, reached, canvas_.data(), canvasWidth_, picture_.left, picture_.top);
}

void CanvasPicture::scaleRows(const std::vector<std::uint32_t>& frame, const WindowRect& reached,
                              std::uint32_t* out, int stride, int left, int top) {
  row_.resize(static_cast<std::size_t>(reached.lastX - reached.firstX + 1));
  for (int y = reached.firstY; y <= reached.lastY; ++y) {
    scaler_.scaleRow(frame, y, reached.firstX, reached.lastX, row_.data());
    std::uint32_t* line = out + static_cast<std::size_t>(top + y) * stride +
                          static_cast<std::size_t>(left + reached.firstX);
    std::transform(row_.begin(), row_.end(), line, canvasPixel);
  }
}

bool CanvasPicture::takeTurn(Display& display, HostTime at) {
  if (!drawn_ || picture_.empty() || !display.changed) return false;
  // A blink of the card's own is drawn by the clock as ever.
  const Blinking blinking = blinkingOn(display);
  if (!steady_ && (blinking.cursor || blinking.text)) return false;
  if (!turns_.empty() && at < turns_.back() + kShortestTurn) return false;
  // Most turns give one of the two looks again, which needs no drawing to tell.
  const bool base = sameLook(display, *shownDisplay_);
  const bool other = !base && !turns_.empty() && sameLook(display, *otherDisplay_);
  if (!base && !other) {
    looked_.resize(frame_.size());
    renderDisplay(display, true, true, looked_);
  }
  bool toOther = false;
  if (base || other) {
    toOther = other;
  } else if (looked_ == shown_) {
    toOther = false;
  } else if (!turns_.empty()) {
    if (looked_ != other_) return false;
    toOther = true;
  } else {
    const std::optional<FrameRect> changed = changedRect(looked_, shown_);
    if (!changed) return false;
    const long long area = static_cast<long long>(changed->lastRow - changed->firstRow + 1) *
                           (changed->lastColumn - changed->firstColumn + 1);
    if (area * kMostBlinkShare > static_cast<long long>(looked_.size())) return false;
    const std::optional<WindowRect> reached = scaler_.reach(*changed);
    if (!reached) return false;
    other_ = looked_;
    *otherDisplay_ = display;
    otherRect_ =
        CanvasRect{picture_.left + reached->firstX, picture_.top + reached->firstY,
                   reached->lastX - reached->firstX + 1, reached->lastY - reached->firstY + 1};
    otherPixels_.assign(static_cast<std::size_t>(otherRect_.width) * otherRect_.height, kBar);
    scaleRows(other_, *reached, otherPixels_.data(), otherRect_.width, -reached->firstX,
              -reached->firstY);
    toOther = true;
  }
  const bool otherShownLast = turns_.size() % 2 == 1;
  if (toOther != otherShownLast) turns_.push_back(at);
  display.changed = false;
  return true;
}

void CanvasPicture::dropTurns(Display& display) {
  if (turns_.empty()) return;
  turns_.clear();
  display.changed = true;
}

}  // namespace terno
