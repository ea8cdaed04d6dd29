/*
 * Maps a pointer press to a board cell and compares it with the cursor's cell. Only a press on a
 * different cell changes anything here; placing a mark is left to the move loop.
 */
#include "console/fence.h"

#include "core/pointer_moves.h"

namespace terno {

PointerMove takePointerMove(RunContext& run) {
  EditionScreen& screen = run.screen;
  const std::optional<PointerPress> press = run.console.pointerPress();
  const std::optional<int> cell = press ? screen.boardCellAt(*press) : std::nullopt;
  if (!cell) return PointerMove::kNone;
  if (*cell == run.state.cursorCell) return PointerMove::kPlace;
  // As a cursor key does: the message goes, the cursor moves and is shown at once.
  if (screen.statusShown()) screen.clearStatus();
  if (screen.cursorShown()) screen.hideCursor();
  moveCursorTo(run, *cell);
  screen.showCursor();
  return PointerMove::kCursorMoved;
}

void moveCursorTo(RunContext& run, int cell) {
  GameState& state = run.state;
  // The cell number and its three coordinates are written together, because later single steps
  // start from the coordinates.
  const CellPosition to = splitCell(cell);
  state.cursorPlane = static_cast<short>(to.plane);
  state.cursorRow = static_cast<short>(to.row);
  state.cursorColumn = static_cast<short>(to.column);
  state.cursorCell = static_cast<short>(cell);
  run.sound.playCursorClick();
}

}  // namespace terno
