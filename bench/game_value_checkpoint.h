#pragma once
// The checkpoint of bench_game_value: the positions it has solved, one line each, after a
// header line that names the file's kind and the version of its lines:
//
//   terno-game-value-checkpoint 2
//   KIND FORM SIDE PLIES VALUE PLAY NODES SECONDS
//
// KIND is "exact" where VALUE is the position's value, "atleast" or "atmost" where it is a
// bound on it; FORM is the position's canonical form (X's marks in the low 27 bits, O's above
// them), SIDE the side to move (0 X, 1 O), PLIES the plays left, VALUE the lines the side to
// move scores from there less the other side's, PLAY a cell of the canonical board shown to
// reach at least VALUE (0 where none is shown), NODES the positions searched and SECONDS the
// time taken. A position may have several lines: what they say together is known of it, and
// lines that contradict each other are refused. Version 1 had exact values only, as
//
//   solved FORM SIDE PLIES VALUE NODES SECONDS
//
// and its files are still read, and appended to in their own form (exact values only).
//
// The tool writes only a file it made itself: a path that does not exist is created with the
// header; one that exists must be a regular file holding a checkpoint of a version it knows,
// every line of which it checks (numbers only, a real position, a value the position allows).
// Solved positions are appended one line at a time, so a run that is stopped loses at most the
// positions under way, and a write that fails is reported once and ends the run.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cube_symmetry.h"
#include "engine/search_position.h"

namespace terno::game_value {

inline constexpr std::string_view kCheckpointMagic = "terno-game-value-checkpoint";
inline constexpr int kCheckpointVersion = 2;
inline constexpr int kExactOnlyVersion = 1;

// A position to solve, as its canonical form with the side to move and the plays left.
struct TaskKey {
  std::uint64_t form = 0;
  int side = 0;
  int plies = 0;
  auto operator<=>(const TaskKey&) const = default;
};

// What one line says of a position's value.
enum class ValueKind { exact, atLeast, atMost };

struct Solved {
  int value = 0;  // lines, for the side to move
  std::uint64_t nodes = 0;
  double seconds = 0;
  ValueKind kind = ValueKind::exact;
  int play = 0;  // a cell shown to reach at least `value`, 0 for none
};

// All that is known of a position's value: lower <= value <= upper.
struct Known {
  int lower = -kLineCount;
  int upper = kLineCount;
  int play = 0;  // a cell shown to reach at least `lower`, 0 for none
  std::uint64_t nodes = 0;
  double seconds = 0;
  bool exact() const { return lower == upper; }

  // Takes in one more line; false where it contradicts what was known.
  bool add(const Solved& solved) {
    if (solved.kind != ValueKind::atMost && solved.value >= lower) {
      if (solved.value > lower || play == 0) play = solved.play;
      lower = solved.value;
    }
    if (solved.kind != ValueKind::atLeast) upper = std::min(upper, solved.value);
    nodes += solved.nodes;
    seconds += solved.seconds;
    return lower <= upper;
  }
};

using SolvedPositions = std::map<TaskKey, Known>;

// A whole number of the text, digits only (a minus sign first where `negative` allows it), in
// [least, most].
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, Number least, Number most) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  if (text.front() == '+') return std::nullopt;
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (number < least || number > most) return std::nullopt;
  return number;
}

// No solve takes longer than this (about 31 years): a time beyond it is no time of this tool.
inline constexpr double kMostSeconds = 1e9;

// Seconds: digits with at most one decimal point, none of exponents, signs or words, at most
// kMostSeconds.
inline std::optional<double> secondsOf(std::string_view text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  int points = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (points > 1 || text == ".") return std::nullopt;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (seconds > kMostSeconds) return std::nullopt;
  return seconds;
}

// The values a position allows: the side to move scores at most the lines still open to it,
// the other side likewise.
inline bool valueFitsPosition(const SearchPosition& position, int value) {
  const CellBits mine = position.marksOf(position.sideToMove);
  const CellBits theirs = position.marksOf(opponentOf(position.sideToMove));
  const CellBits empty = emptyCells(position);
  int openMine = 0;
  int openTheirs = 0;
  for (const CellBits line : lineMasks().lines) {
    if ((line & empty) == 0) continue;
    openMine += (line & theirs) == 0;
    openTheirs += (line & mine) == 0;
  }
  return value <= openMine && value >= -openTheirs;
}

inline SearchPosition positionOfKey(const TaskKey& key) {
  SearchPosition p;
  p.marks[sideIndex(Side::X)] = static_cast<CellBits>(key.form & kAllCells);
  p.marks[sideIndex(Side::O)] = static_cast<CellBits>(key.form >> kCellCount);
  p.sideToMove = key.side == sideIndex(Side::X) ? Side::X : Side::O;
  p.pliesLeft = key.plies;
  return p;
}

inline std::string headerLine(int version = kCheckpointVersion) {
  return std::string(kCheckpointMagic) + ' ' + std::to_string(version) + '\n';
}

inline const char* kindWord(ValueKind kind) {
  switch (kind) {
    case ValueKind::atLeast:
      return "atleast";
    case ValueKind::atMost:
      return "atmost";
    default:
      return "exact";
  }
}

// The line of a solved position in the form of the version's files (version 1: exact values
// only).
inline std::string solvedLine(const TaskKey& key, const Solved& solved,
                              int version = kCheckpointVersion) {
  // (Times are kept within kMostSeconds, which takes 14 characters with its decimals.)
  char seconds[32];
  const double kept = std::clamp(solved.seconds, 0.0, kMostSeconds);
  const auto written =
      std::to_chars(seconds, seconds + sizeof seconds, kept, std::chars_format::fixed, 3);
  const std::string position = std::to_string(key.form) + ' ' + std::to_string(key.side) + ' ' +
                               std::to_string(key.plies) + ' ' + std::to_string(solved.value);
  const std::string effort =
      std::to_string(solved.nodes) + ' ' + std::string(seconds, written.ptr) + '\n';
  if (version == kExactOnlyVersion) return "solved " + position + ' ' + effort;
  return std::string(kindWord(solved.kind)) + ' ' + position + ' ' + std::to_string(solved.play) +
         ' ' + effort;
}

// The text's fields between the separators, at most `most` of them into `fields` (one more
// than a line should have, so that a line with too many shows); returns how many.
inline int splitFields(std::string_view text, char separator, std::string_view* fields, int most) {
  int count = 0;
  for (std::size_t start = 0; start <= text.size() && count < most;) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    fields[count++] = text.substr(start, end - start);
    start = end + 1;
  }
  return count;
}

// One solved line of a file of the version, checked; the reason it is refused otherwise.
inline std::optional<std::string> readSolvedLine(std::string_view line, TaskKey& key,
                                                 Solved& solved, int version = kCheckpointVersion) {
  std::string_view fields[9];
  const int count = splitFields(line, ' ', fields, 9);
  // Version 1's lines have no play: it is read as none.
  const bool exactOnly = version == kExactOnlyVersion;
  std::optional<ValueKind> kind;
  if (exactOnly && count == 7 && fields[0] == "solved") kind = ValueKind::exact;
  for (const ValueKind k : {ValueKind::exact, ValueKind::atLeast, ValueKind::atMost}) {
    if (!exactOnly && count == 8 && fields[0] == kindWord(k)) kind = k;
  }
  if (!kind) return "not a line of solved position";
  const int after = exactOnly ? 5 : 6;
  const auto form = wholeNumber<std::uint64_t>(fields[1], 0, (std::uint64_t{1} << 54) - 1);
  const auto side = wholeNumber<int>(fields[2], 0, 1);
  const auto plies = wholeNumber<int>(fields[3], 0, kCellCount);
  const auto value = wholeNumber<int>(fields[4], -kLineCount, kLineCount);
  const auto play = exactOnly ? std::optional<int>(0) : wholeNumber<int>(fields[5], 0, kCellCount);
  const auto nodes = wholeNumber<std::uint64_t>(fields[after], 0, UINT64_MAX);
  const auto seconds = secondsOf(fields[after + 1]);
  if (!form || !side || !plies || !value || !play || !nodes || !seconds)
    return "a field is not a number in range";
  key = {*form, *side, *plies};
  solved = {*value, *nodes, *seconds, *kind, *play};
  const CellBits x = static_cast<CellBits>(*form & kAllCells);
  const CellBits o = static_cast<CellBits>(*form >> kCellCount);
  const int marks = std::popcount(x | o);
  // X moves first: X has as many marks as O, or one more, and the side to move follows.
  const int xCount = std::popcount(x);
  const int oCount = std::popcount(o);
  if ((x & o) != 0 || (xCount != oCount && xCount != oCount + 1)) return "not a board of the game";
  if (*side != (xCount == oCount ? sideIndex(Side::X) : sideIndex(Side::O))) {
    return "the side to move does not follow from the board";
  }
  if (canonicalForm({x, o}) != *form) return "the board is not in its canonical form";
  if (*plies > kCellCount - marks) return "more plays left than empty cells";
  if (!valueFitsPosition(positionOfKey(key), *value)) return "a value the position cannot have";
  if (*play != 0 && (cellBit(*play) & emptyCells(positionOfKey(key))) == 0) {
    return "a play on a cell that is not free";
  }
  return std::nullopt;
}

// The checkpoint's text, checked line by line into `solved`; the reason it is refused, with
// its line's number, otherwise.
inline std::optional<std::string> readCheckpointText(std::string_view text, SolvedPositions& solved,
                                                     int* versionRead = nullptr) {
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string_view::npos) return "not a checkpoint of bench_game_value";
  const std::string_view header = text.substr(0, headerEnd);
  if (header.substr(0, kCheckpointMagic.size()) != kCheckpointMagic ||
      header.size() <= kCheckpointMagic.size() || header[kCheckpointMagic.size()] != ' ') {
    return "not a checkpoint of bench_game_value";
  }
  const auto version = wholeNumber<int>(header.substr(kCheckpointMagic.size() + 1), 0, 1 << 30);
  if (!version || (*version != kCheckpointVersion && *version != kExactOnlyVersion)) {
    return "a checkpoint of a version this tool does not know";
  }
  if (versionRead != nullptr) *versionRead = *version;
  if (text.back() != '\n') return "its last line is cut short";
  int number = 1;
  for (std::size_t start = headerEnd + 1; start < text.size();) {
    ++number;
    const std::size_t end = text.find('\n', start);
    TaskKey key;
    Solved one;
    if (const auto refused = readSolvedLine(text.substr(start, end - start), key, one, *version)) {
      return "line " + std::to_string(number) + ": " + *refused;
    }
    Known& known = solved[key];
    const bool wasExact = known.exact();
    if (!known.add(one)) {
      return "line " + std::to_string(number) +
             (wasExact && one.kind == ValueKind::exact
                  ? ": the position was solved with another value"
                  : ": the position's value contradicts an earlier line");
    }
    start = end + 1;
  }
  return std::nullopt;
}

// The checkpoint file, opened once: its solved positions are read, and new ones appended.
class CheckpointFile {
 public:
  CheckpointFile() = default;
  CheckpointFile(const CheckpointFile&) = delete;
  CheckpointFile& operator=(const CheckpointFile&) = delete;
  ~CheckpointFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  // Opens or creates the checkpoint at `path`, reading what it holds; the reason it cannot,
  // otherwise.
  std::optional<std::string> open(const std::string& path, SolvedPositions& solved) {
    // Made anew, exclusively, or opened as it is, never followed to a FIFO's other end or made
    // the controlling terminal; what it is, is asked of the open file itself.
    descriptor_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor_ >= 0) return writeAll(headerLine(version_));
    if (errno != EEXIST) return "cannot create: " + std::string(std::strerror(errno));
    descriptor_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) return "cannot open: " + std::string(std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
      return "cannot stat: " + std::string(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    std::string text;
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return "cannot read: " + std::string(std::strerror(errno));
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return readCheckpointText(text, solved, &version_);
  }

  // The version of the file's lines: of the file that was opened, the newest for a new one.
  int version() const { return version_; }

  // Appends one solved position; the reason it could not, otherwise (a bound cannot go into a
  // file of version 1).
  std::optional<std::string> append(const TaskKey& key, const Solved& solved) {
    if (version_ == kExactOnlyVersion && solved.kind != ValueKind::exact) {
      return "a checkpoint of version 1 keeps exact values only";
    }
    return writeAll(solvedLine(key, solved, version_));
  }

 private:
  std::optional<std::string> writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t put = ::write(descriptor_, text.data() + done, text.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0)
        return "cannot write: " + std::string(put < 0 ? std::strerror(errno) : "nothing written");
      done += static_cast<std::size_t>(put);
    }
    return std::nullopt;
  }

  int descriptor_ = -1;
  int version_ = kCheckpointVersion;
};

}  // namespace terno::game_value
