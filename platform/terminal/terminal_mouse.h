#pragma once
// The mouse in a terminal, for terno --mouse: presses of its first button on the game's screen.
//
// A terminal that reports the mouse keeps its clicks and drags for the program, so the player
// loses the terminal's own text selection (most terminals still select with Shift held). That
// is why the mouse is asked for only when the player chooses it; without it no mouse mode is
// requested from the terminal at all. A press lands on the game's screen at its place in the
// terminal (TerminalOrigin), which the host keeps in the one place it draws from.

#include <optional>

#include "platform/pointer.h"

namespace terno {

// The terminal row and column, counted from 0 as curses counts them, of the game's top left
// cell.
struct TerminalOrigin {
  int top = 0;
  int left = 0;
  friend bool operator==(const TerminalOrigin&, const TerminalOrigin&) = default;
};

// The cell of the game's screen at terminal cell (terminalRow, terminalColumn), or nothing
// outside the screen. Pure.
std::optional<PointerPress> pointerPressAtTerminalCell(int terminalRow, int terminalColumn,
                                                       TerminalOrigin origin);

// Asks the terminal, through curses' terminfo entry, to report presses and releases of the
// first button, each at once; the host decodes the reports itself (terminal_input.h). Needs the
// host's screen to be set up.
void enableTerminalMouse();

}  // namespace terno
