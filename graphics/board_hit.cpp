#include "console/fence.h"

#include "graphics/board_hit.h"

#include "graphics/board_drawing.h"

namespace terno {
namespace {

// A cell's parallelogram: its rows are this high, its columns this wide along them, and each
// row up is shifted this far to the right.
constexpr int kCellHeight = 34;
constexpr int kCellWidth = 90;
constexpr int kShift = 45;

}  // namespace

std::optional<int> boardCellAtPixel(int x, int y) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const int up = cellY[cell] - y;
    if (up < 0 || up > kCellHeight) continue;
    // How far right of the cell's left edge at this height, in 1/34 pixel: exact in integers.
    const int right = kCellHeight * (x - cellX[cell]) - kShift * up;
    if (right >= 0 && right <= kCellHeight * kCellWidth) return cell;
  }
  return std::nullopt;
}

}  // namespace terno
