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
  // The release is asked for as well, though nothing comes of it: curses reads ahead, and a
  // report it has to drop ends its read without the reports behind it, which would then wait
  // for the terminal's next input.
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
}

TerminalMouseReport readTerminalMouse(TerminalOrigin origin) {
  MEVENT event{};
  TerminalMouseReport report;
  if (getmouse(&event) != OK) return report;
  report.pressed = (event.bstate & BUTTON1_PRESSED) != 0;
  report.released = (event.bstate & BUTTON1_RELEASED) != 0;
  if (report.pressed) report.press = pointerPressAtTerminalCell(event.y, event.x, origin);
  return report;
}

}  // namespace terno
