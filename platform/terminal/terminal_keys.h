#pragma once
// The PC key codes of what a terminal sends: characters, and the keypad's own keys
// (terminal_input.h decodes the sequences around them).

#include <optional>

#include "platform/pc_key.h"

namespace terno {

// The numeric keypad in the terminal's keypad mode (which the host switches on) sends SS3, that
// is Esc and "O", then one letter: "p" to "y" for 0 to 9, "M" for Enter, "n" for the point,
// "j", "k", "l", "m", "o" and "X" for * + , - / and =, whatever the terminal's terminfo entry
// names. They are the keys with Num Lock on: the digits, which the game also takes as cursor
// keys. Nothing for any other final byte.
std::optional<PcKey> translateKeypadFinal(char finalByte);

// A character the terminal sent (a Unicode code point, as get_wch returns it).
std::optional<PcKey> translateTerminalCharacter(char32_t character);

}  // namespace terno
