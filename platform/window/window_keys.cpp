/*
 * Keys arrive here as key-down events and as text, and leave as PcKey values appended to the
 * caller's list in the order they were typed. Two lookup functions handle keys that carry no
 * character, while a small UTF-8 reader and a CP437 lookup handle typed text. The two paths share
 * one piece of state, a single held keypad key: keyDown stores it, textInput discards it, and the
 * next key-down or endOfEvents delivers it.
 */
#include "platform/window/window_keys.h"

#include "platform/cp437.h"

namespace terno {
namespace {

// The cursor-key meaning of a keypad key, as with Num Lock off.
std::optional<PcKey> keypadCursorKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return scanKey(scan::kHome);
    case SDLK_KP_8:
      return scanKey(scan::kUp);
    case SDLK_KP_9:
      return scanKey(scan::kPageUp);
    case SDLK_KP_4:
      return scanKey(scan::kLeft);
    case SDLK_KP_5:
      return scanKey(scan::kCentre);
    case SDLK_KP_6:
      return scanKey(scan::kRight);
    case SDLK_KP_1:
      return scanKey(scan::kEnd);
    case SDLK_KP_2:
      return scanKey(scan::kDown);
    case SDLK_KP_3:
      return scanKey(scan::kPageDown);
    case SDLK_KP_0:
      return scanKey(scan::kInsert);
    case SDLK_KP_PERIOD:
      return scanKey(scan::kDelete);
    default:
      return std::nullopt;
  }
}

// Keys that never bring text.
std::optional<PcKey> plainKey(SDL_Keycode key) {
  // The subtraction relies on SDL numbering F1 to F10 consecutively: SDLK_F3 - SDLK_F1 is 2, so
  // functionKey gets 3. F12 lies outside the range and yields nothing.
  if (key >= SDLK_F1 && key <= SDLK_F10) return functionKey(static_cast<int>(key - SDLK_F1) + 1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return kEnterKey;
    case SDLK_ESCAPE:
      return kEscKey;
    case SDLK_BACKSPACE:
    case SDLK_KP_BACKSPACE:
      return kBackspaceKey;
    case SDLK_TAB:
    case SDLK_KP_TAB:
      return charKey(9);
    case SDLK_UP:
      return scanKey(scan::kUp);
    case SDLK_DOWN:
      return scanKey(scan::kDown);
    case SDLK_LEFT:
      return scanKey(scan::kLeft);
    case SDLK_RIGHT:
      return scanKey(scan::kRight);
    case SDLK_HOME:
      return scanKey(scan::kHome);
    case SDLK_END:
      return scanKey(scan::kEnd);
    case SDLK_PAGEUP:
      return scanKey(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return scanKey(scan::kPageDown);
    case SDLK_INSERT:
      return scanKey(scan::kInsert);
    case SDLK_DELETE:
      return scanKey(scan::kDelete);
    default:
      return std::nullopt;
  }
}

// One code point from UTF-8 text at pos, advancing pos; malformed bytes give U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned first = byte(pos++);
  if (first < 0x80) return first;
  int length = 0;
  char32_t value = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 1;
    value = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 2;
    value = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 3;
    value = first & 0x07;
  } else {
    return U'\uFFFD';
  }
  // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 130 and then 8364, which
  // is U+20AC. A byte that does not fit is left unread, so the next call starts on it and a
  // character after a cut-off sequence is not lost.
  for (int i = 0; i < length; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return U'\uFFFD';
    value = (value << 6) | (byte(pos++) & 0x3F);
  }
  return value;
}

}  // namespace

WindowKeyAction WindowKeyTranslator::keyDown(SDL_Keycode key, std::uint16_t modifiers,
                                             std::vector<PcKey>& out) {
  // A keypad key still held here brought no text, so it goes out before anything this event adds;
  // flushing later would swap two keys or overwrite the held one.
  flushKeypad(out);
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11) return WindowKeyAction::kToggleFullScreen;
  // Tested before plainKey, which would turn the same Return into an Enter for the game.
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    return WindowKeyAction::kToggleFullScreen;
  }
  if (const auto cursor = keypadCursorKey(key)) {
    pendingKeypad_ = cursor;
    return WindowKeyAction::kNone;
  }
  if (const auto plain = plainKey(key)) out.push_back(*plain);
  // Every other key either types a character, which arrives as text, or means nothing here.
  return WindowKeyAction::kNone;
}

void WindowKeyTranslator::textInput(std::string_view utf8, std::vector<PcKey>& out) {
  // Text right after a keypad key is that key's digit: the key-down event is used up.
  pendingKeypad_.reset();
  // No increment here: nextCodePoint takes at least one byte per call, so the loop ends even on
  // malformed text.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t codePoint = nextCodePoint(utf8, pos);
    if (codePoint < 32 || codePoint == 127) continue;  // control keys come as key-down events
    if (codePoint < 127) {
      out.push_back(charKey(static_cast<std::uint8_t>(codePoint)));
      continue;
    }
    const int code = unicodeToCp437(codePoint);
    // A character whose lookup gives zero or less is dropped without a substitute.
    if (code > 0) out.push_back(charKey(static_cast<std::uint8_t>(code)));
  }
}

void WindowKeyTranslator::endOfEvents(std::vector<PcKey>& out) {
  flushKeypad(out);
}

void WindowKeyTranslator::flushKeypad(std::vector<PcKey>& out) {
  if (pendingKeypad_) out.push_back(*pendingKeypad_);
  pendingKeypad_.reset();
}

}  // namespace terno
