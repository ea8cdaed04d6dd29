// Any bytes at all, read as a help file's items: no crash, no hang, no item over 255 characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the order of number and text reads.
  const std::uint8_t pattern = data[0];
  terno::ItemReader reader("FUZZ.TXT",
                           std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    for (int read = 0; !reader.atEnd(); ++read) {
      if (pattern & (1u << (read % 8))) {
        reader.readNumber();
      } else if (reader.readText().size() > terno::ItemReader::kMaxItemLength) {
        std::abort();
      }
      if (read > static_cast<int>(size) + 1) std::abort();  // every read must consume something
    }
  } catch (const terno::FileError&) {
  }
  return 0;
}
