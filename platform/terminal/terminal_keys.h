#pragma once
// Turns what ncurses reads from a terminal into the PC key codes the game tests.

#include <optional>

#include "platform/pc_key.h"

namespace terno {

// A key code from ncurses' keypad decoding (KEY_UP, KEY_F(1), KEY_A1, ...).
std::optional<PcKey> translateTerminalKeyCode(int keyCode);

// A character the terminal sent (a Unicode code point, as get_wch returns it).
std::optional<PcKey> translateTerminalCharacter(char32_t character);

}  // namespace terno
