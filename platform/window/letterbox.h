#pragma once
// The window's geometry: the 4:3 picture in a window of any shape, and the window's first size.
//
// A PC monitor shows the text screen and the page alike at a 4:3 display aspect, whatever
// their pixel counts, so the picture is the largest 4:3 rectangle the window holds, centred,
// with black bars on the two sides where the window is another shape. Pure, for the window
// host and its tests.

#include <optional>

namespace terno {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Where the picture stands in the window, in window pixels. Empty (no width or no height) in
// a window too small to show anything.
struct PictureRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

PictureRect letterbox(WindowSize window);

// The largest window the host keeps: the size of the largest screens there are. A window
// manager refuses larger ones; where there is none, the host shrinks the window back itself,
// since the pixels it draws into are as large as the window.
inline constexpr WindowSize kLargestWindow{7680, 4320};

// The window's size kept within kLargestWindow.
WindowSize withinLargestWindow(WindowSize window);

// The window's first size: the largest 4:3 window of a few comfortable sizes that fits the
// desktop's usable area (given when it is known), keeping a tenth of it free.
WindowSize comfortableWindowSize(std::optional<WindowSize> usable);

}  // namespace terno
