#include "console/fence.h"

#include "textscreen/text_board_hit.h"

#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

// A cell's mark takes three columns and its cursor the fourth.
constexpr int kCellColumns = 4;

}  // namespace

std::optional<int> textBoardCellAt(int row, int column) {
  static const std::array<TextPosition, kCellCount + 1> kPositions = makeTextCellPositions();
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const TextPosition& at = kPositions[cell];
    if (row == at.row && column >= at.column && column < at.column + kCellColumns) return cell;
  }
  return std::nullopt;
}

}  // namespace terno
