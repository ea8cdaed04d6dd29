#pragma once
// The picture of the window before it is scaled, as a monochrome monitor shows the display.
//
// The text screen is drawn with the 9 x 14 font in the monitor's shades: normal, bright,
// underlined, blinking and reverse text, and the blinking cursor in its scan lines. The page is
// drawn pixel for pixel. Pure, for the window host and its tests.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/window/changed_rect.h"

namespace terno {

// One pixel of the text screen or the page per element, 0xRRGGBB, row by row.
inline constexpr int kFrameWidth = 720;
inline constexpr int kFrameHeight = 350;  // the text screen; the page uses the top 348 rows
inline constexpr std::uint32_t kShadeOff = 0x000000;
inline constexpr std::uint32_t kShadeNormal = 0xAAAAAA;
inline constexpr std::uint32_t kShadeBright = 0xFFFFFF;

// The blink of the text cursor and of blinking text, as the monochrome card paces them.
inline constexpr std::chrono::milliseconds kCursorBlinkPhase{267};
inline constexpr std::chrono::milliseconds kTextBlinkPhase{533};

// Draws the display into frame (kFrameWidth x kFrameHeight): the text screen with the given
// blink phases, or the page.
void renderDisplay(const Display& display, bool cursorPhaseOn, bool textBlinkPhaseOn,
                   std::vector<std::uint32_t>& frame);

// The same picture kept from one frame to the next: only the text cells (or the page's bytes)
// that differ from what it drew last are drawn again, so that a blinking cursor costs one cell,
// not the whole screen.
class FrameRenderer {
 public:
  // Draws what changed since the last call (everything the first time and after a change of
  // mode); the part of the frame drawn again, nothing when nothing was.
  std::optional<FrameRect> render(const Display& display, bool cursorPhaseOn,
                                  bool textBlinkPhaseOn);
  const std::vector<std::uint32_t>& frame() const { return frame_; }

 private:
  std::optional<FrameRect> renderChangedPage(const GraphicsBits& page);

  std::vector<std::uint32_t> frame_;
  bool drawn_ = false;
  DisplayMode mode_ = DisplayMode::kText;
  TextScreen text_{};
  bool cursorShown_ = false;
  bool textBlinkPhaseOn_ = true;
  GraphicsBits page_{};
};

}  // namespace terno
