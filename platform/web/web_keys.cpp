#include "platform/web/web_keys.h"

#include <array>

#include "platform/cp437.h"

namespace terno {
namespace {

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// Keys without a character. The names are the same as a code and as a key, so a key whose code
// the browser leaves out (some on-screen keyboards do) is still known by its meaning.
constexpr std::array kNamedKeys = {
    NamedKey{"Escape", kEscKey},
    NamedKey{"Enter", kEnterKey},
    NamedKey{"NumpadEnter", kEnterKey},
    NamedKey{"Backspace", kBackspaceKey},
    NamedKey{"ArrowUp", scanKey(scan::kUp)},
    NamedKey{"ArrowDown", scanKey(scan::kDown)},
    NamedKey{"ArrowLeft", scanKey(scan::kLeft)},
    NamedKey{"ArrowRight", scanKey(scan::kRight)},
    NamedKey{"Home", scanKey(scan::kHome)},
    NamedKey{"End", scanKey(scan::kEnd)},
    NamedKey{"PageUp", scanKey(scan::kPageUp)},
    NamedKey{"PageDown", scanKey(scan::kPageDown)},
    NamedKey{"Insert", scanKey(scan::kInsert)},
    NamedKey{"Delete", scanKey(scan::kDelete)},
    NamedKey{"F1", functionKey(1)},
    NamedKey{"F2", functionKey(2)},
    NamedKey{"F3", functionKey(3)},
    NamedKey{"F4", functionKey(4)},
    NamedKey{"F7", functionKey(7)},
    NamedKey{"F8", functionKey(8)},
    NamedKey{"F9", functionKey(9)},
    NamedKey{"F10", functionKey(10)},
};

// The keypad's keys that are a digit with Num Lock on and a cursor key with it off.
constexpr std::array kKeypadCursorKeys = {
    NamedKey{"Numpad7", scanKey(scan::kHome)},         NamedKey{"Numpad8", scanKey(scan::kUp)},
    NamedKey{"Numpad9", scanKey(scan::kPageUp)},       NamedKey{"Numpad4", scanKey(scan::kLeft)},
    NamedKey{"Numpad5", scanKey(scan::kCentre)},       NamedKey{"Numpad6", scanKey(scan::kRight)},
    NamedKey{"Numpad1", scanKey(scan::kEnd)},          NamedKey{"Numpad2", scanKey(scan::kDown)},
    NamedKey{"Numpad3", scanKey(scan::kPageDown)},     NamedKey{"Numpad0", scanKey(scan::kInsert)},
    NamedKey{"NumpadDecimal", scanKey(scan::kDelete)},
};

template <std::size_t n>
std::optional<PcKey> lookUp(const std::array<NamedKey, n>& table, std::string_view name) {
  for (const NamedKey& named : table) {
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

// The character key names, in code page 437: a key is a character when it is the UTF-8 of
// one. Names of keys ("Shift", "Dead", "Unidentified") and characters the page has not are not;
// control characters come as named keys.
std::optional<PcKey> characterKey(std::string_view key) {
  if (key.size() == 1) {
    const auto code = static_cast<unsigned char>(key[0]);
    if (code < 32 || code >= 127) return std::nullopt;
    return charKey(code);
  }
  if (key.size() < 2 || key.size() > 4) return std::nullopt;
  for (int code = 128; code < 256; ++code) {
    if (cp437ToUtf8(static_cast<std::uint8_t>(code)) == key) {
      return charKey(static_cast<std::uint8_t>(code));
    }
  }
  return std::nullopt;
}

}  // namespace

WebKeyMeaning translateWebKey(std::string_view code, std::string_view key,
                              WebKeyModifiers modifiers) {
  const bool enter = code == "Enter" || code == "NumpadEnter" || key == "Enter";
  if (code == "F11" || key == "F11" || (modifiers.alt && enter)) {
    return WebKeyMeaning{std::nullopt, true};
  }
  if (modifiers.ctrl || modifiers.alt || modifiers.meta) {
    // Ctrl with Alt is AltGr on many keyboards, which types a character of its own; every
    // other combination is the browser's (Alt+Left goes back, Alt+D to the address).
    const bool altGraph = modifiers.ctrl && modifiers.alt && !modifiers.meta;
    if (altGraph) return WebKeyMeaning{characterKey(key)};
    return {};
  }
  if (const auto cursor = lookUp(kKeypadCursorKeys, code)) {
    // Num Lock on: the key is the digit (or the decimal sign, in whatever form the keyboard's
    // language writes it). Off: it names a cursor key ("ArrowUp", and "Clear" for the 5).
    if (const auto typed = characterKey(key)) return WebKeyMeaning{typed};
    return WebKeyMeaning{cursor};
  }
  if (const auto named = lookUp(kNamedKeys, code)) return WebKeyMeaning{named};
  if (const auto named = lookUp(kNamedKeys, key)) return WebKeyMeaning{named};
  return WebKeyMeaning{characterKey(key)};
}

}  // namespace terno
