// Any key code or character a terminal could report: translated or dropped, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/terminal/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    std::uint32_t value = 0;
    std::memcpy(&value, data + at, 4);
    terno::translateTerminalKeyCode(static_cast<int>(value));
    terno::translateTerminalCharacter(static_cast<char32_t>(value));
  }
  return 0;
}
