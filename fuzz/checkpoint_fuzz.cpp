// bench_game_value's checkpoint reader on any bytes: it reads or refuses, never crashes, and
// every position it accepts is one the tool could have solved, whose line it writes back the
// same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/game_value_checkpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace terno::game_value;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SolvedPositions solved;
  if (readCheckpointText(text, solved)) return 0;
  for (const auto& [key, position] : solved) {
    TaskKey again;
    Solved read;
    std::string line = solvedLine(key, position);
    line.pop_back();
    if (readSolvedLine(line, again, read) || again != key || read.value != position.value ||
        read.nodes != position.nodes) {
      __builtin_trap();
    }
  }
  return 0;
}
