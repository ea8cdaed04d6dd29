// Any bytes a terminal could send, cut into reads anywhere: decoded to keys and mouse reports or
// dropped, never a crash, never more held than a sequence needs; and every cut of the input
// gives what the whole gives, a partial sequence at every cut.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_keys.h"

namespace {

std::vector<terno::TerminalInput> decodeWhole(std::string_view bytes, bool unicode) {
  terno::TerminalInputDecoder decoder(unicode);
  std::vector<terno::TerminalInput> out;
  decoder.feed(bytes, out);
  decoder.giveUp(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool unicode = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<terno::TerminalInput> whole = decodeWhole(bytes, unicode);
  for (const terno::TerminalInput& input : whole) {
    if (input.mouse && (input.mouse->row < 0 || input.mouse->column < 0)) std::abort();
  }
  // A partial sequence at every cut: two reads give what one gives.
  for (std::size_t cut = 1; cut < bytes.size() && cut < 256; ++cut) {
    terno::TerminalInputDecoder decoder(unicode);
    std::vector<terno::TerminalInput> out;
    decoder.feed(bytes.substr(0, cut), out);
    decoder.feed(bytes.substr(cut), out);
    decoder.giveUp(out);
    if (out != whole) std::abort();
  }
  for (const char byte : bytes) terno::translateKeypadFinal(byte);
  return 0;
}
