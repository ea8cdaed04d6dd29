/*
 * Scales the picture through two tables of taps, one for columns and one for rows, so that a
 * window pixel costs a few lookups and blends. fit() must run before reach() and scaleRow(), which
 * use the tables and sizes it stores. A changed picture area goes through reach() to become a
 * window rectangle, whose rows scaleRow() then fills one at a time.
 */
#include "platform/window/scaler.h"

#include <algorithm>

#include "platform/window/monochrome_render.h"

namespace terno {

std::vector<Tap> buildTaps(int outputs, int inputs) {
  // Each window pixel covers 1/scale picture pixels; where that span crosses into the next
  // picture pixel, the next one gets its share.
  std::vector<Tap> taps(static_cast<std::size_t>(outputs));
  for (int out = 0; out < outputs; ++out) {
    // Counting in 1/outputs keeps the spans exact. With 3 outputs for 2 inputs, pixel 1 spans 2 to
    // 4 with the boundary at 3, so first is 0 and nextShare (256 + 1) / 2 = 128.
    const long long start = static_cast<long long>(out) * inputs;  // in 1/outputs pixels
    const long long end = start + inputs;
    Tap& tap = taps[static_cast<std::size_t>(out)];
    if (outputs < inputs) {
      tap.first = static_cast<int>((start + end) / 2 / outputs);
      continue;
    }
    tap.first = static_cast<int>(start / outputs);
    const long long boundary = static_cast<long long>(tap.first + 1) * outputs;
    if (end > boundary && tap.first + 1 < inputs) {
      tap.nextShare = static_cast<int>(((end - boundary) * 256 + inputs / 2) / inputs);
    }
  }
  return taps;
}

std::uint32_t blendShades(std::uint32_t a, std::uint32_t b, int share) {
  if (share == 0 || a == b) return a;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    // The weights add up to 256, so a channel cannot pass 255 and spill into its neighbour: 0 and
    // 255 at share 128 give 127.
    out |= static_cast<std::uint32_t>((ca * (256 - share) + cb * share) >> 8) << shift;
  }
  return out;
}

bool FrameScaler::fit(int width, int height, int sourceHeight) {
  // sourceHeight counts too: the row taps depend on it even when the window keeps its size.
  if (width == width_ && height == height_ && sourceHeight == sourceHeight_) return false;
  columnTaps_ = buildTaps(width, kFrameWidth);
  rowTaps_ = buildTaps(height, sourceHeight);
  width_ = width;
  height_ = height;
  sourceHeight_ = sourceHeight;
  return true;
}

std::optional<WindowRect> FrameScaler::reach(const FrameRect& changed) const {
  const int lastRow = std::min(changed.lastRow, sourceHeight_ - 1);
  if (changed.firstRow > lastRow) return std::nullopt;
  auto scaled = [](int picturePixel, int windowPixels, int picturePixels) {
    return static_cast<int>(static_cast<long long>(picturePixel) * windowPixels / picturePixels);
  };
  WindowRect rect;
  // The spare pixel takes in seam pixels that blend a changed picture pixel with its unchanged
  // neighbour.
  rect.firstX = std::max(0, scaled(changed.firstColumn, width_, kFrameWidth) - 1);
  rect.lastX = std::min(width_ - 1, scaled(changed.lastColumn + 1, width_, kFrameWidth) + 1);
  rect.firstY = std::max(0, scaled(changed.firstRow, height_, sourceHeight_) - 1);
  rect.lastY = std::min(height_ - 1, scaled(lastRow + 1, height_, sourceHeight_) + 1);
  return rect;
}

void FrameScaler::scaleRow(const std::vector<std::uint32_t>& frame, int y, int firstX, int lastX,
                           std::uint32_t* out) const {
  const Tap& rowTap = rowTaps_[static_cast<std::size_t>(y)];
  const std::uint32_t* upper = &frame[static_cast<std::size_t>(rowTap.first) * kFrameWidth];
  // Without a share the row blends with itself, so the last picture row never reads past its end.
  const std::uint32_t* lower = rowTap.nextShare > 0 ? upper + kFrameWidth : upper;
  for (int x = firstX; x <= lastX; ++x) {
    const Tap& columnTap = columnTaps_[static_cast<std::size_t>(x)];
    const int c = columnTap.first;
    const int d = columnTap.nextShare > 0 ? c + 1 : c;
    const std::uint32_t above = blendShades(upper[c], upper[d], columnTap.nextShare);
    const std::uint32_t below = blendShades(lower[c], lower[d], columnTap.nextShare);
    *out++ = blendShades(above, below, rowTap.nextShare);
  }
}

}  // namespace terno
