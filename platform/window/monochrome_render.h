#pragma once
// The picture of the window before it is scaled, as a monochrome monitor shows the display.
//
// The text screen is drawn with the 9 x 14 font in the monitor's shades: normal, bright,
// underlined, blinking and reverse text, and the blinking cursor in its scan lines. The page is
// drawn pixel for pixel. Pure, for the window host and its tests.

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/display.h"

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

}  // namespace terno
