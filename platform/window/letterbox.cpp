/*
 * Fits 4:3 sizes into a window or desktop, in whole pixels rounded down.
 */
#include "platform/window/letterbox.h"

#include <algorithm>

namespace terno {

PictureRect letterbox(WindowSize window) {
  PictureRect picture;
  // Full width is tried first: 1000 x 600 would need height 750, so the height becomes 600, the
  // width 800 and left 100.
  picture.width = window.width;
  picture.height = window.width * 3 / 4;
  if (picture.height > window.height) {
    picture.height = window.height;
    picture.width = window.height * 4 / 3;
  }
  if (picture.empty()) return PictureRect{};
  picture.left = (window.width - picture.width) / 2;
  picture.top = (window.height - picture.height) / 2;
  return picture;
}

WindowSize comfortableWindowSize(std::optional<WindowSize> usable) {
  constexpr int kWidths[] = {1440, 1200, 960, 720};
  if (!usable) return WindowSize{960, 720};
  for (const int candidate : kWidths) {
    // On 1920 x 1080 the limits are 1728 and 972, so 1440 x 1080 fails and 1200 x 900 is taken.
    if (candidate <= usable->width * 9 / 10 && candidate * 3 / 4 <= usable->height * 9 / 10) {
      return WindowSize{candidate, candidate * 3 / 4};
    }
  }
  return WindowSize{720, 540};
}

WindowSize withinLargestWindow(WindowSize window) {
  return WindowSize{std::min(window.width, kLargestWindow.width),
                    std::min(window.height, kLargestWindow.height)};
}

}  // namespace terno
