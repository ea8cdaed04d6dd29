/*
 * Maps a keypad letter or a code point to a PC key by fixed cases, keeping no state; input that
 * has no key gives nothing.
 */
#include "platform/terminal/terminal_keys.h"

#include "platform/cp437.h"

namespace terno {

std::optional<PcKey> translateKeypadFinal(char finalByte) {
  // The letters run in digit order, so 's', three past 'p', gives '0' + 3, the key '3'.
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
  // Only code points from 128 up get here; a result of 0 or less counts as no key, so the cast
  // never sees one.
  const int code = unicodeToCp437(character);
  if (code <= 0) return std::nullopt;
  return charKey(static_cast<std::uint8_t>(code));
}

}  // namespace terno
