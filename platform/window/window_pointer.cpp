/*
 * Takes a window pixel back to a place on the display: subtract the letterboxed picture's corner,
 * reject what lies outside, then scale to picture pixels. Graphics presses stay in pixels, while
 * text presses become a row and column counted from 1.
 */
#include "platform/window/window_pointer.h"

#include "platform/window/monochrome_render.h"

namespace terno {
namespace {

// The picture pixel under the middle of window pixel `offset` of `windowPixels`, when the
// picture's `picturePixels` are stretched over them.
int pictureCoordinate(int offset, int windowPixels, int picturePixels) {
  // The odd factor is twice the pixel's middle, offset + 0.5. With 1440 window pixels over 720,
  // offset 1439 gives 2879 * 720 / 2880 = 719, the last pixel. The long long factors keep the
  // product from overflowing int.
  return static_cast<int>((2LL * offset + 1) * picturePixels / (2LL * windowPixels));
}

constexpr int kCellWidth = kFrameWidth / kScreenColumns;
constexpr int kCellHeight = kFrameHeight / kScreenRows;

}  // namespace

std::optional<PointerPress> pointerPressAt(int x, int y, WindowSize window, DisplayMode shown) {
  const PictureRect picture = letterbox(window);
  if (picture.empty()) return std::nullopt;
  const int across = x - picture.left;
  const int down = y - picture.top;
  if (across < 0 || across >= picture.width || down < 0 || down >= picture.height) {
    return std::nullopt;
  }
  const int frameX = pictureCoordinate(across, picture.width, kFrameWidth);
  if (shown == DisplayMode::kGraphics) {
    return PointerPress::onPage(frameX, pictureCoordinate(down, picture.height, kPageHeight));
  }
  const int frameY = pictureCoordinate(down, picture.height, kFrameHeight);
  return PointerPress::onText(frameY / kCellHeight + 1, frameX / kCellWidth + 1);
}

}  // namespace terno
