/*
 * Finds the bounding box of what differs between two frames, scanning each row from both ends.
 * Both vectors must hold at least kFrameWidth x kFrameHeight pixels.
 */
#include "platform/window/changed_rect.h"

#include <algorithm>

#include "platform/window/monochrome_render.h"

namespace terno {

std::optional<FrameRect> changedRect(const std::vector<std::uint32_t>& now,
                                     const std::vector<std::uint32_t>& before) {
  int firstRow = kFrameHeight;
  int lastRow = -1;
  int firstColumn = kFrameWidth;
  int lastColumn = -1;
  for (int row = 0; row < kFrameHeight; ++row) {
    const std::uint32_t* after = &now[static_cast<std::size_t>(row) * kFrameWidth];
    const std::uint32_t* shown = &before[static_cast<std::size_t>(row) * kFrameWidth];
    if (std::equal(after, after + kFrameWidth, shown)) continue;
    firstRow = std::min(firstRow, row);
    lastRow = row;
    const auto left = std::mismatch(after, after + kFrameWidth, shown).first - after;
    // The row is known to differ, so this scan stops at the latest on the pixel found from the
    // left.
    int right = kFrameWidth - 1;
    while (after[right] == shown[right]) --right;
    firstColumn = std::min(firstColumn, static_cast<int>(left));
    lastColumn = std::max(lastColumn, right);
  }
  // Still -1 when no row differed.
  if (lastRow < 0) return std::nullopt;
  return FrameRect{firstRow, lastRow, firstColumn, lastColumn};
}

}  // namespace terno
