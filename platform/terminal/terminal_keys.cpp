#include "platform/terminal/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"

namespace terno {
namespace {

// Above every code curses has a name for; one code for each byte a sequence may end in.
constexpr int kKeypadKeyCodeBase = KEY_MAX + 1;

std::optional<PcKey> translateKeypadFinal(char finalByte) {
  if (finalByte >= 'p' && finalByte <= 'y')
    return charKey(static_cast<std::uint8_t>('0' + finalByte - 'p'));
  switch (finalByte) {
    case 'M':
      return kEnterKey;
    case 'n':
      return charKey('.');
    case 'j':
      return charKey('*');
    case 'k':
      return charKey('+');
    case 'l':
      return charKey(',');
    case 'm':
      return charKey('-');
    case 'o':
      return charKey('/');
    case 'X':
      return charKey('=');
    default:
      return std::nullopt;
  }
}

}  // namespace

int keypadKeyCode(char finalByte) {
  return kKeypadKeyCodeBase + static_cast<unsigned char>(finalByte);
}

std::optional<PcKey> translateTerminalKeyCode(int keyCode) {
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) return functionKey(keyCode - KEY_F(0));
  if (keyCode >= kKeypadKeyCodeBase && keyCode < kKeypadKeyCodeBase + 128) {
    return translateKeypadFinal(static_cast<char>(keyCode - kKeypadKeyCodeBase));
  }
  switch (keyCode) {
    case KEY_UP:
      return scanKey(scan::kUp);
    case KEY_DOWN:
      return scanKey(scan::kDown);
    case KEY_LEFT:
      return scanKey(scan::kLeft);
    case KEY_RIGHT:
      return scanKey(scan::kRight);
    case KEY_HOME:
      return scanKey(scan::kHome);
    case KEY_END:
      return scanKey(scan::kEnd);
    case KEY_PPAGE:
      return scanKey(scan::kPageUp);
    case KEY_NPAGE:
      return scanKey(scan::kPageDown);
    case KEY_IC:
      return scanKey(scan::kInsert);
    case KEY_DC:
      return scanKey(scan::kDelete);
    // The keypad's corners and centre where the terminal's entry names them by sequences
    // other than SS3 (those the host decodes itself): the cursor keys, as with Num Lock off.
    case KEY_A1:
      return scanKey(scan::kHome);
    case KEY_A3:
      return scanKey(scan::kPageUp);
    case KEY_B2:
      return scanKey(scan::kCentre);
    case KEY_C1:
      return scanKey(scan::kEnd);
    case KEY_C3:
      return scanKey(scan::kPageDown);
    case KEY_ENTER:
      return kEnterKey;
    case KEY_BACKSPACE:
      return kBackspaceKey;
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> translateTerminalCharacter(char32_t character) {
  switch (character) {
    case U'\r':
    case U'\n':
      return kEnterKey;
    case 127:
    case 8:
      return kBackspaceKey;
    case 27:
      return kEscKey;
    case U'\t':
      return charKey(9);
    default:
      break;
  }
  if (character >= 32 && character < 127) return charKey(static_cast<std::uint8_t>(character));
  if (character < 32) return std::nullopt;  // other control characters mean nothing to the game
  const int code = unicodeToCp437(character);
  if (code <= 0) return std::nullopt;
  return charKey(static_cast<std::uint8_t>(code));
}

}  // namespace terno
