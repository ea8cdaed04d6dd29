#include "platform/terminal/terminal_mouse.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

namespace terno {

std::optional<PointerPress> pointerPressAtTerminalCell(int terminalRow, int terminalColumn,
                                                       TerminalOrigin origin) {
  const int row = terminalRow - origin.top + 1;
  const int column = terminalColumn - origin.left + 1;
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return std::nullopt;
  return PointerPress::onText(row, column);
}

void enableTerminalMouse() {
  // The release is asked for too: the host waits for it before it gives the terminal back,
  // which would otherwise type the release's report into the shell.
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
}

}  // namespace terno
