#pragma once
// A key as the PC keyboard reports it: a character code, or code 0 with a scan code for the
// cursor and function keys. Every host translates its own input into this form.

#include <cstdint>

namespace terno {

struct PcKey {
  std::uint8_t code = 0;  // 0 for a key without a character
  std::uint8_t scan = 0;  // meaningful only when code is 0

  friend bool operator==(const PcKey&, const PcKey&) = default;
};

namespace scan {
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kCentre = 76;  // keypad 5 with Num Lock off
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
}  // namespace scan

constexpr PcKey charKey(std::uint8_t code) {
  return PcKey{code, 0};
}
constexpr PcKey scanKey(std::uint8_t scanCode) {
  return PcKey{0, scanCode};
}
constexpr PcKey functionKey(int n) {
  return PcKey{0, static_cast<std::uint8_t>(scan::kF1 + n - 1)};
}

inline constexpr PcKey kEnterKey = charKey(13);
inline constexpr PcKey kEscKey = charKey(27);
inline constexpr PcKey kBackspaceKey = charKey(8);

}  // namespace terno
