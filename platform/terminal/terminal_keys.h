#pragma once
// Turns what ncurses reads from a terminal into the PC key codes the game tests.

#include <optional>

#include "platform/pc_key.h"

namespace terno {

// The numeric keypad in the terminal's keypad mode (which curses switches on) sends SS3, that
// is Esc and "O", then one letter: "p" to "y" for 0 to 9, "M" for Enter, "n" for the point,
// "j", "k", "l", "m", "o" and "X" for * + , - / and =. Many terminfo entries (tmux's, screen's)
// name none or only some of them, so the host has curses decode every one as a key code of its
// own, whatever the terminal's entry says. They are the keys with Num Lock on: the digits,
// which the game also takes as cursor keys.
inline constexpr char kKeypadFinals[] = "pqrstuvwxyMnjklmoX";

// The key code the host has curses give for the keypad key whose sequence ends in finalByte.
int keypadKeyCode(char finalByte);

// A key code from ncurses' keypad decoding (KEY_UP, KEY_F(1), KEY_A1, ...) or keypadKeyCode.
std::optional<PcKey> translateTerminalKeyCode(int keyCode);

// A character the terminal sent (a Unicode code point, as get_wch returns it).
std::optional<PcKey> translateTerminalCharacter(char32_t character);

}  // namespace terno
