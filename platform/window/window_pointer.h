#pragma once
// Where a press in the window (or on the page's canvas) lands on the display it shows.
//
// The picture stands in the window as letterbox() places it, the text screen's 720 x 350
// pixels or the page's 720 x 348 stretched over it, so a window pixel is taken back to the
// picture pixel under its middle: the same one the scaler shows there. A press on the bars
// beside the picture lands nowhere. Pure, for the window host, the web host and their tests.

#include <optional>

#include "platform/display.h"
#include "platform/pointer.h"
#include "platform/window/letterbox.h"

namespace terno {

// A press at window pixel (x, y), counted from the window's top left corner, in a window of
// that size showing the given surface.
std::optional<PointerPress> pointerPressAt(int x, int y, WindowSize window, DisplayMode shown);

}  // namespace terno
