// Any run of key-down events, text and empty queues the window could see: translated or
// dropped, never a crash, and never more keys than the events could have typed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/window/window_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terno::WindowKeyTranslator translator;
  std::vector<terno::PcKey> out;
  std::size_t limit = 0;
  for (std::size_t at = 0; at < size;) {
    const std::uint8_t kind = data[at++] % 3;
    if (kind == 0 && at + 6 <= size) {
      std::int32_t key = 0;
      std::uint16_t modifiers = 0;
      std::memcpy(&key, data + at, 4);
      std::memcpy(&modifiers, data + at + 4, 2);
      at += 6;
      translator.keyDown(key, modifiers, out);
      limit += 1;
    } else if (kind == 1 && at < size) {
      const std::size_t wanted = data[at++];
      const std::size_t length = std::min(wanted, size - at);
      translator.textInput(std::string_view(reinterpret_cast<const char*>(data + at), length), out);
      at += length;
      limit += length;
    } else {
      translator.endOfEvents(out);
    }
  }
  translator.endOfEvents(out);
  if (out.size() > limit) std::abort();
  return 0;
}
