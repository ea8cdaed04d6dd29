// The referee of the strong computer: games from random openings (6 to 10 random plays) against
// a perfect opponent (the engine's exact search without a budget), the strong computer on each
// side in turn, every strong move refereed exactly where the end of the game is within reach:
// the position's value before it and after it, so that a move that gives a line away is seen,
// and each game's outcome against the one its first refereed position promised.
//
//   bench_perfect_play [--games N] [--threads T] [--reach PLIES] [--seed S]
//                      [--variation NAME] [--book FILE]
//
// (1000 games a variation, 4 threads, the strong computer's own reach, the book data/terno-book.txt
// when it is there.) Above the reach, early in fill the cube, an exact solve costs minutes: the
// opponent there is a second strong computer and the strong side's moves are not refereed. The
// timed variation is played by the computer as fill the cube, so it is not played again here.
//
// It prints, for each variation: the games, the strong moves and how many were refereed, the
// moves that gave a line away by plays left, the games lost that could have been drawn or won
// and those drawn that could have been won, where the strong computer's moves came from (the
// book, its search, a proof past the search), and the median and slowest strong move.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_search.h"
#include "engine/opening_book.h"
#include "engine/strong_choice.h"

namespace {

using namespace terno;
using Clock = std::chrono::steady_clock;

constexpr int kRefereeTableBits = 22;

struct Variation {
  const char* name;
  int playsPerPlayer;  // 0: fill the cube
};

constexpr Variation kVariations[] = {
    {"fill the cube", 0}, {"limited 6", 6}, {"limited 8", 8}, {"limited 10", 10}};

struct Options {
  int games = 1000;
  int threads = 4;
  int reach = kStrongProofReach;
  unsigned seed = 1;
  std::string variation;
  std::string book = "data/terno-book.txt";
};

struct Tally {
  int games = 0;
  int strongMoves = 0;
  int refereed = 0;
  int gaveAway = 0;
  int linesGivenAway = 0;
  int lostDrawable = 0;  // lost where a draw or a win was to be had
  int drewWon = 0;
  int wins = 0;
  int draws = 0;
  int losses = 0;
  std::map<StrongSource, int> sources;
  std::map<int, int> gaveAwayAt;  // by plays left
  std::vector<double> moveMs;

  void add(const Tally& other) {
    games += other.games;
    strongMoves += other.strongMoves;
    refereed += other.refereed;
    gaveAway += other.gaveAway;
    linesGivenAway += other.linesGivenAway;
    lostDrawable += other.lostDrawable;
    drewWon += other.drewWon;
    wins += other.wins;
    draws += other.draws;
    losses += other.losses;
    for (const auto& [source, count] : other.sources) sources[source] += count;
    for (const auto& [plies, count] : other.gaveAwayAt) gaveAwayAt[plies] += count;
    moveMs.insert(moveMs.end(), other.moveMs.begin(), other.moveMs.end());
  }
};

Board boardOfPosition(const SearchPosition& position) {
  Board cells{};
  cells.fill(kEmpty);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if ((position.marksOf(Side::X) & cellBit(cell)) != 0) cells[cell] = kMarkX;
    if ((position.marksOf(Side::O) & cellBit(cell)) != 0) cells[cell] = kMarkO;
  }
  return cells;
}

int sign(int value) {
  return (value > 0) - (value < 0);
}

// One game: the opening, then the strong side against the perfect one (or, above the reach, a
// second strong computer).
void playGame(const Variation& variation, int game, const Options& options,
              const std::shared_ptr<const OpeningBook>& book, GameSearch& referee, Tally& tally) {
  std::mt19937_64 random(options.seed * 1000003ULL + static_cast<unsigned>(game));
  SearchPosition position;
  const int plies = variation.playsPerPlayer == 0 ? kCellCount : 2 * variation.playsPerPlayer;
  position.pliesLeft = plies;
  const Side strong = game % 2 == 0 ? Side::O : Side::X;
  std::array<int, 2> lines{};
  const auto play = [&](int cell) {
    lines[sideIndex(position.sideToMove)] +=
        linesCompletedBy(position.marksOf(position.sideToMove), cell);
    position = afterPlay(position, cell);
  };
  const int opening = 6 + static_cast<int>(random() % 5);
  for (int k = 0; k < opening && position.pliesLeft > 0; ++k) {
    std::vector<int> empty;
    for (CellBits e = emptyCells(position); e != 0; e &= e - 1) {
      empty.push_back(std::countr_zero(e) + 1);
    }
    play(empty[random() % empty.size()]);
  }
  StrongComputer computer(book);
  StrongComputer other;  // the opponent above the reach
  // The outcome the first refereed position promised the strong side, lines already made
  // included; the referee's value of the position the strong side is to play in.
  std::optional<int> promised;
  std::optional<int> valueBefore;
  while (position.pliesLeft > 0) {
    const bool reached = position.pliesLeft <= options.reach;
    const int mover = sideIndex(position.sideToMove);
    if (position.sideToMove == strong) {
      if (reached && !valueBefore) valueBefore = referee.solveLines(position);
      if (reached && !promised) promised = lines[mover] - lines[1 - mover] + *valueBefore;
      const int expected = reached ? *valueBefore : 0;  // what the move must keep
      const Clock::time_point start = Clock::now();
      const StrongChoice choice =
          computer.choose(boardOfPosition(position), position.sideToMove, position.pliesLeft);
      tally.moveMs.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      ++tally.strongMoves;
      ++tally.sources[choice.source];
      const int gain = linesCompletedBy(position.marksOf(position.sideToMove), choice.cell);
      const int pliesBefore = position.pliesLeft;
      play(choice.cell);
      if (!reached) {
        valueBefore.reset();
        continue;
      }
      ++tally.refereed;
      // The perfect reply's search gives the value the move left.
      int after = 0;
      int reply = 0;
      if (position.pliesLeft > 0) {
        referee.clearTable();
        const SearchResult best = referee.bestPlay(position, SearchLimits{0, kCellCount, 0});
        after = best.value / kValuePerLine;
        reply = best.cell;
      }
      const int kept = gain - after;
      if (kept < expected) {
        ++tally.gaveAway;
        tally.linesGivenAway += expected - kept;
        ++tally.gaveAwayAt[pliesBefore];
      }
      if (reply == 0) break;
      // The strong side's next position is worth what the reply left it.
      const int replyGain = linesCompletedBy(position.marksOf(position.sideToMove), reply);
      play(reply);
      valueBefore = replyGain - after;  // the reply keeps the value it had
      continue;
    }
    // The opponent: perfect within reach, the strong computer above it.
    int cell = 0;
    if (reached) {
      referee.clearTable();
      cell = referee.bestPlay(position, SearchLimits{0, kCellCount, 0}).cell;
    } else {
      cell = other.choose(boardOfPosition(position), position.sideToMove, position.pliesLeft).cell;
    }
    play(cell);
    valueBefore.reset();
  }
  const int margin = lines[sideIndex(strong)] - lines[1 - sideIndex(strong)];
  ++tally.games;
  tally.wins += margin > 0;
  tally.draws += margin == 0;
  tally.losses += margin < 0;
  if (promised && sign(margin) < sign(*promised)) {
    if (margin < 0) ++tally.lostDrawable;
    if (margin == 0) ++tally.drewWon;
  }
}

Tally runVariation(const Variation& variation, const Options& options,
                   const std::shared_ptr<const OpeningBook>& book) {
  Tally total;
  std::mutex mutex;
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < options.threads; ++t) {
    threads.emplace_back([&] {
      GameSearch referee(kRefereeTableBits);
      Tally mine;
      for (int game = next++; game < options.games; game = next++) {
        playGame(variation, game, options, book, referee, mine);
      }
      const std::lock_guard<std::mutex> lock(mutex);
      total.add(mine);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return total;
}

std::shared_ptr<const OpeningBook> readBook(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::string fault;
  std::optional<OpeningBook> book = OpeningBook::fromLines(lines, &fault);
  if (!book) {
    std::fprintf(stderr, "bench_perfect_play: %s: %s; playing without a book\n", path.c_str(),
                 fault.c_str());
    return nullptr;
  }
  return std::make_shared<const OpeningBook>(std::move(*book));
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const auto value = [&]() -> std::string {
      if (k + 1 >= argc) {
        std::fprintf(stderr, "bench_perfect_play: %s wants a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++k];
    };
    if (arg == "--games") {
      options.games = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--threads") {
      options.threads = std::clamp(std::atoi(value().c_str()), 1, 4);
    } else if (arg == "--reach") {
      options.reach = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--seed") {
      options.seed = static_cast<unsigned>(std::atoi(value().c_str()));
    } else if (arg == "--variation") {
      options.variation = value();
    } else if (arg == "--book") {
      options.book = value();
    } else {
      std::fprintf(stderr,
                   "usage: bench_perfect_play [--games N] [--threads T] [--reach PLIES] "
                   "[--seed S] [--variation NAME] [--book FILE]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  const std::shared_ptr<const OpeningBook> book = readBook(options.book);
  std::printf(
      "book: %s (%zu positions); refereed at %d plays left or fewer; %d games a "
      "variation, strong as X and as O in turn; %d threads\n\n",
      book ? options.book.c_str() : "none", book ? book->size() : 0, options.reach, options.games,
      options.threads);
  std::printf("%-14s %6s %7s %9s %6s %6s %9s %8s %6s %6s %6s  %-22s %7s %8s\n", "variation",
              "games", "moves", "refereed", "gave", "lines", "lost-drw", "drew-won", "wins",
              "draws", "losses", "book/search/proven", "median", "slowest");
  bool perfect = true;
  std::vector<std::string> details;
  const Clock::time_point start = Clock::now();
  for (const Variation& variation : kVariations) {
    if (!options.variation.empty() && options.variation != variation.name) continue;
    const Tally t = runVariation(variation, options, book);
    const auto source = [&t](StrongSource s) {
      const auto found = t.sources.find(s);
      return found == t.sources.end() ? 0 : found->second;
    };
    const std::string sources = std::to_string(source(StrongSource::kBook)) + "/" +
                                std::to_string(source(StrongSource::kSearch)) + "/" +
                                std::to_string(source(StrongSource::kProven));
    std::printf("%-14s %6d %7d %9d %6d %6d %9d %8d %6d %6d %6d  %-22s %5.1fms %6.0fms\n",
                variation.name, t.games, t.strongMoves, t.refereed, t.gaveAway, t.linesGivenAway,
                t.lostDrawable, t.drewWon, t.wins, t.draws, t.losses, sources.c_str(),
                percentile(t.moveMs, 0.5), percentile(t.moveMs, 1.0));
    std::fflush(stdout);
    perfect = perfect && t.gaveAway == 0 && t.lostDrawable == 0 && t.drewWon == 0;
    std::string where =
        std::string(variation.name) + ": moves that gave a line away, by plays left:";
    if (t.gaveAwayAt.empty()) where += " none";
    for (const auto& [plies, count] : t.gaveAwayAt) {
      where += " " + std::to_string(plies) + ":" + std::to_string(count);
    }
    details.push_back(where);
  }
  std::printf("\n");
  for (const std::string& line : details) std::printf("%s\n", line.c_str());
  std::printf("\n%s; %.1f s\n",
              perfect ? "perfect within reach: no line given away, no game's outcome lost"
                      : "not perfect within reach",
              std::chrono::duration<double>(Clock::now() - start).count());
  return 0;
}
