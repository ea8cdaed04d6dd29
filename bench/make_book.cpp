// Makes the strong computer's book (engine/opening_book.h) from the proof of the top of fill the
// cube, and solves the tops of the limited-plays variations it is asked for itself: the empty
// cube and every first play up to symmetry, each with the plays that keep its value. With
// --against-classic it also solves, for those limited plays, O's strategy against the classic
// computer playing X (bench/classic_strategy.h) and writes its positions, on the boards as they
// stand, with their value and O's play; it prints the strategy's chance of a win, its size and
// the time it took.
//
//   bench_make_book --proof FILE | --no-proof  [--limited 6,8] [--against-classic 6,7,8]
//                   [--threads N] --out FILE
//   bench_make_book --verify BOOK [--plies-at-most N] [--against-classic 6,7,8] [--threads N]
//
// --verify solves afresh every entry of the book with at most N plays left (11) and checks
// its value, and that its first best play keeps it; with --against-classic it also follows O's
// plays from the book against the classic X through every reply and draw, and prints the share
// of the games they win and the positions of O's the book lacks (a fault).
//
// The book is written with the console's line ends (a carriage return and a line feed), the
// way the game reads it; the same arguments always make the same book.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/classic_strategy.h"
#include "engine/game_search.h"
#include "engine/opening_book.h"

namespace terno {
namespace {

constexpr int kSolveTableBits = 22;  // 64 MiB a thread

struct Options {
  std::string proof;  // empty with --no-proof
  bool proofGiven = false;
  std::vector<int> limited;
  std::vector<int> againstClassic;  // limited plays solved for O against the classic X
  int threads = 1;
  std::string out;
  std::string verify;
  int pliesAtMost = 11;
};

[[noreturn]] void usage(const std::string& fault) {
  std::fprintf(stderr,
               "bench_make_book: %s\nusage: bench_make_book --proof FILE | --no-proof "
               "[--limited 6,8] [--against-classic 6,7,8] [--threads N] --out FILE\n"
               "       bench_make_book --verify BOOK [--plies-at-most N] "
               "[--against-classic 6,7,8] [--threads N]\n",
               fault.c_str());
  std::exit(2);
}

// A comma-separated list of limited plays a side.
std::vector<int> playsOf(const std::string& list, bool strategy) {
  std::vector<int> plays;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const int each = std::atoi(list.substr(at, comma - at).c_str());
    if (each < 1 || each > 13) usage("limited plays are 1 to 13 a side");
    if (strategy && each > classic_strategy::kMostStrategyPlays) {
      usage("a strategy against the classic X is solved for at most " +
            std::to_string(classic_strategy::kMostStrategyPlays) + " plays a side");
    }
    plays.push_back(each);
    at = comma + 1;
  }
  return plays;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const auto value = [&]() -> std::string {
      if (k + 1 >= argc) usage(arg + " wants a value");
      return argv[++k];
    };
    if (arg == "--proof") {
      options.proof = value();
      options.proofGiven = true;
    } else if (arg == "--no-proof") {
      options.proofGiven = true;
    } else if (arg == "--limited") {
      options.limited = playsOf(value(), false);
    } else if (arg == "--against-classic") {
      options.againstClassic = playsOf(value(), true);
    } else if (arg == "--threads") {
      options.threads = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--out") {
      options.out = value();
    } else if (arg == "--verify") {
      options.verify = value();
    } else if (arg == "--plies-at-most") {
      options.pliesAtMost = std::atoi(value().c_str());
    } else {
      usage("unknown argument " + arg);
    }
  }
  if (!options.verify.empty()) return options;
  if (!options.proofGiven) usage("name the proof, or say --no-proof");
  if (options.out.empty()) usage("name the book to write with --out");
  return options;
}

std::vector<std::string> linesOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bench_make_book: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The position of a canonical board's text.
SearchPosition positionOfCells(const std::string& cells, Side side, int pliesLeft) {
  SearchPosition position;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell - 1] == 'X') position.marks[sideIndex(Side::X)] |= cellBit(cell);
    if (cells[cell - 1] == 'O') position.marks[sideIndex(Side::O)] |= cellBit(cell);
  }
  position.sideToMove = side;
  position.pliesLeft = pliesLeft;
  return position;
}

// Solves positions exactly on a few threads, each with a table of its own.
class Solver {
 public:
  explicit Solver(int threads) : threads_(threads) {}

  // The exact value of each position, in lines, for its side to move.
  std::vector<int> solve(const std::vector<SearchPosition>& positions) {
    std::vector<int> values(positions.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads_; ++t) {
      workers.emplace_back([&] {
        GameSearch search(kSolveTableBits);
        for (std::size_t k = next++; k < positions.size(); k = next++) {
          search.clearTable();
          values[k] = positions[k].pliesLeft == 0 ? 0 : search.solveLines(positions[k]);
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    return values;
  }

 private:
  int threads_;
};

// The entries of the position (a canonical board) and of each play from it up to symmetry,
// `depth` plays deep: the value, and every play that keeps it.
void addSolvedEntries(Solver& solver, const SearchPosition& position, int depth,
                      std::vector<BookEntry>& entries) {
  std::map<std::string, std::vector<int>> playsByChild;  // by the canonical child
  std::map<std::string, SearchPosition> children;
  for (CellBits empty = emptyCells(position); empty != 0; empty &= empty - 1) {
    const int cell = std::countr_zero(empty) + 1;
    const SearchPosition child = afterPlay(position, cell);
    const std::string cells = canonicalCells(child);
    playsByChild[cells].push_back(cell);
    children.emplace(cells, positionOfCells(cells, child.sideToMove, child.pliesLeft));
  }
  std::vector<SearchPosition> toSolve;
  for (const auto& [cells, child] : children) toSolve.push_back(child);
  const std::vector<int> values = solver.solve(toSolve);
  BookEntry entry;
  entry.cells = canonicalCells(position);
  entry.side = position.sideToMove;
  entry.pliesLeft = position.pliesLeft;
  entry.value = -kLineCount - 1;
  std::size_t k = 0;
  const CellBits own = position.marksOf(position.sideToMove);
  for (const auto& [cells, plays] : playsByChild) {
    const int value = linesCompletedBy(own, plays.front()) - values[k++];
    if (value > entry.value) {
      entry.value = value;
      entry.best.clear();
    }
    if (value == entry.value) entry.best.insert(entry.best.end(), plays.begin(), plays.end());
  }
  std::sort(entry.best.begin(), entry.best.end());
  entries.push_back(entry);
  std::fprintf(stderr, "  %s\n", bookLine(entry).c_str());
  if (depth <= 1) return;
  for (const auto& [cells, child] : children) {
    if (child.pliesLeft > 1) addSolvedEntries(solver, child, depth - 1, entries);
  }
}

// O's strategy against the classic X in limited plays of `plays` a side: a sure win where
// there is one, else the best chance of a win, among the plays that keep the value.
void addClassicStrategy(int plays, int threads, std::vector<BookEntry>& entries) {
  using classic_strategy::Aim;
  const auto start = std::chrono::steady_clock::now();
  classic_strategy::Strategy strategy =
      classic_strategy::solveLimited(plays, Aim::kSureWin, threads, kSolveTableBits, stderr);
  const bool sure = strategy.first.cell != 0;
  if (!sure) {
    strategy =
        classic_strategy::solveLimited(plays, Aim::kBestChance, threads, kSolveTableBits, stderr);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::size_t bytes = 0;
  for (const BookEntry& entry : strategy.entries) bytes += bookLine(entry).size() + 2;
  std::fprintf(stderr,
               "limited plays of %d against the classic X: O's first play %d wins %.6f of the "
               "games%s, value %+d; %zu positions of the strategy, %zu bytes; %llu positions "
               "solved, %.1f s\n",
               plays, strategy.first.cell, classic_strategy::shareOf(strategy.first.chance),
               sure ? " (sure)" : " (no sure win keeps the value)", strategy.first.value,
               strategy.entries.size(), bytes, static_cast<unsigned long long>(strategy.positions),
               seconds);
  entries.insert(entries.end(), strategy.entries.begin(), strategy.entries.end());
}

// Each entry within reach solved afresh: its value, and the value its first best play keeps.
int verify(const Options& options) {
  const std::vector<std::string> lines = linesOfFile(options.verify);
  std::string fault;
  if (!OpeningBook::fromLines(lines, &fault)) {
    std::fprintf(stderr, "bench_make_book: %s is not a sound book: %s\n", options.verify.c_str(),
                 fault.c_str());
    return 1;
  }
  std::vector<BookEntry> entries;
  std::vector<SearchPosition> toSolve;
  for (const std::string& line : lines) {
    if (line.empty() || line.front() == '#') continue;
    const BookEntry entry = *parseBookLine(line, nullptr);
    if (entry.pliesLeft > options.pliesAtMost) continue;
    const SearchPosition position = positionOfCells(entry.cells, entry.side, entry.pliesLeft);
    entries.push_back(entry);
    toSolve.push_back(position);
    if (!entry.best.empty()) toSolve.push_back(afterPlay(position, entry.best.front()));
  }
  Solver solver(options.threads);
  const std::vector<int> values = solver.solve(toSolve);
  int faults = 0;
  std::size_t k = 0;
  for (const BookEntry& entry : entries) {
    const SearchPosition position = positionOfCells(entry.cells, entry.side, entry.pliesLeft);
    const int value = values[k++];
    const auto holds = [&entry](int v) {
      return entry.bound == BookBound::kExact     ? v == entry.value
             : entry.bound == BookBound::kAtLeast ? v >= entry.value
                                                  : v <= entry.value;
    };
    bool sound = holds(value);
    int kept = value;
    if (!entry.best.empty()) {
      kept = linesCompletedBy(position.marksOf(entry.side), entry.best.front()) - values[k++];
      sound = sound && holds(kept);
    }
    std::printf("%s: solved %d, its first best play keeps %d: %s\n", bookLine(entry).c_str(), value,
                kept, sound ? "as the book says" : "NOT as the book says");
    faults += sound ? 0 : 1;
  }
  std::printf("%zu entries solved afresh, %d not as the book says\n", entries.size(), faults);
  const OpeningBook book = *OpeningBook::fromLines(lines, nullptr);
  for (const int plays : options.againstClassic) {
    const classic_strategy::BookWalk walk = classic_strategy::walkBook(book, plays);
    std::printf(
        "limited plays of %d, O by the book against the classic X: wins %.6f of the games; %zu "
        "of O's positions met, %zu not in the book\n",
        plays, classic_strategy::shareOf(walk.chance), walk.positions, walk.missing);
    faults += walk.missing == 0 ? 0 : 1;
  }
  return faults == 0 && !entries.empty() ? 0 : 1;
}

int run(const Options& options) {
  if (!options.verify.empty()) return verify(options);
  std::vector<BookEntry> entries;
  std::size_t fromProof = 0;
  if (!options.proof.empty()) {
    const std::vector<std::string> lines = linesOfFile(options.proof);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
      std::string fault;
      const std::optional<BookEntry> entry = parseBookLine(line, &fault);
      if (!entry) {
        std::fprintf(stderr, "bench_make_book: %s:%zu: %s\n", options.proof.c_str(), k + 1,
                     fault.c_str());
        return 1;
      }
      entries.push_back(*entry);
      ++fromProof;
    }
  }
  Solver solver(options.threads);
  for (const int plays : options.limited) {
    std::fprintf(stderr, "limited plays of %d:\n", plays);
    SearchPosition empty;
    empty.pliesLeft = 2 * plays;
    addSolvedEntries(solver, empty, 2, entries);
  }
  std::string againstClassic;
  for (const int plays : options.againstClassic) {
    againstClassic += " " + std::to_string(plays);
    addClassicStrategy(plays, options.threads, entries);
  }
  std::sort(entries.begin(), entries.end(), [](const BookEntry& a, const BookEntry& b) {
    if (a.asItStands != b.asItStands) return b.asItStands;
    const int marksA = static_cast<int>(std::count(a.cells.begin(), a.cells.end(), '.'));
    const int marksB = static_cast<int>(std::count(b.cells.begin(), b.cells.end(), '.'));
    if (marksA != marksB) return marksA > marksB;
    if (a.pliesLeft != b.pliesLeft) return a.pliesLeft > b.pliesLeft;
    if (a.cells != b.cells) return a.cells < b.cells;
    return a.side < b.side;
  });
  std::vector<std::string> lines;
  lines.push_back(
      "# The strong computer's book, made by bench_make_book: do not edit, make it again.");
  lines.push_back("# <cells> <side> <plies-left> <value> <best>: the canonical board, the side to");
  lines.push_back(
      "# move, the plays left, its value in lines from here on, the plays that keep it.");
  lines.push_back("# From the proof of fill the cube: " + std::to_string(fromProof) + " entries.");
  std::string limited;
  for (const int plays : options.limited) limited += " " + std::to_string(plays);
  lines.push_back("# Solved here, limited plays of" + (limited.empty() ? " none" : limited) +
                  ": the empty cube and every first play.");
  if (!againstClassic.empty()) {
    lines.push_back("# Solved here for O against the classic computer's X, limited plays of" +
                    againstClassic + ": the");
    lines.push_back("# positions of the strategy, on the boards as they stand ('@').");
  }
  for (const BookEntry& entry : entries) lines.push_back(bookLine(entry));
  // The book as the game will read it must be a sound one.
  std::string fault;
  if (!OpeningBook::fromLines(lines, &fault)) {
    std::fprintf(stderr, "bench_make_book: the book would be bad: %s\n", fault.c_str());
    return 1;
  }
  std::ofstream out(options.out, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "bench_make_book: cannot write %s\n", options.out.c_str());
    return 1;
  }
  std::fprintf(stderr, "%zu entries (%zu from the proof) written to %s\n", entries.size(),
               fromProof, options.out.c_str());
  return 0;
}

}  // namespace
}  // namespace terno

int main(int argc, char** argv) {
  return terno::run(terno::parseOptions(argc, argv));
}
