// bench_game_value's checkpoint reader on any bytes: it reads or refuses, never crashes, and
// what it accepts of every position is a consistent range of values, whose bounds written back
// as lines read again to the same range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/game_value_checkpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace terno::game_value;
  using terno::kLineCount;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SolvedPositions solved;
  if (readCheckpointText(text, solved)) return 0;
  for (const auto& [key, known] : solved) {
    if (known.lower > known.upper) __builtin_trap();
    // The bounds as the tool would write them: one exact line, or a line a bound narrowed.
    std::vector<Solved> lines;
    if (known.exact()) {
      lines.push_back({known.lower, known.nodes, 0, ValueKind::exact, known.play});
    } else {
      if (known.lower > -kLineCount) {
        lines.push_back({known.lower, known.nodes, 0, ValueKind::atLeast, known.play});
      }
      if (known.upper < kLineCount) {
        lines.push_back({known.upper, lines.empty() ? known.nodes : 0, 0, ValueKind::atMost, 0});
      }
    }
    Known again;
    for (const Solved& bound : lines) {
      TaskKey readKey;
      Solved read;
      std::string line = solvedLine(key, bound);
      line.pop_back();
      if (readSolvedLine(line, readKey, read) || readKey != key || !again.add(read)) {
        __builtin_trap();
      }
    }
    if (again.lower != known.lower || again.upper != known.upper) __builtin_trap();
  }
  return 0;
}
