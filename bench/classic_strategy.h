#pragma once
// The strong computer's plays as O against the classic computer playing X in limited plays,
// solved beforehand for the book. The classic rule is all but certain: X opens in the centre,
// and draws a random cell only where no line holds two equal marks and an empty cell, with
// known chances. So the games against it, with O's plays fixed, make a small tree.
//
// At each of O's positions only the plays that keep the position's exact value (the engine's
// exact search) are tried, so that the book stays perfect against any player; among them O
// takes the one with the best chance of winning the game against the classic X, the draws
// weighed by their chances. Where a sure win is asked for (the bound is the whole of the games)
// an AND-OR search is enough: the first play, in the order of the plays' promise, that wins
// every game. The positions of the strategy then go into the book as they stand, since the
// classic rule reads the cells' numbers.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/classic_model.h"
#include "engine/game_search.h"
#include "engine/opening_book.h"

namespace terno::classic_strategy {

enum class Aim : std::uint8_t {
  kSureWin,     // a play that wins every game, or none
  kBestChance,  // the best chance of winning
};

// Chances are whole numbers of kSure, the whole of the games: a draw's share of 52 parts
// divides them exactly for up to kMostDraws draws in a game (X's plays but its centre), so that
// the search compares them exactly, and a cut never depends on rounding.
using Odds = std::int64_t;
inline constexpr int kMostDraws = 10;
inline constexpr Odds kSure = [] {
  Odds whole = 1;
  for (int k = 0; k < kMostDraws; ++k) whole *= kClassicChanceParts;
  return whole;
}();
// The most limited plays a side the strategy can be solved for.
inline constexpr int kMostStrategyPlays = kMostDraws + 1;

inline double shareOf(Odds odds) {
  return static_cast<double>(odds) / static_cast<double>(kSure);
}

// A play of O's, its chance of winning the game, and the position's exact value for O.
struct Play {
  int cell = 0;
  int value = 0;    // in lines, from here on
  Odds chance = 0;  // of winning
};

// A chance of winning found, or only a bound above it where it was found to be below what
// mattered.
struct Chance {
  Odds chance = 0;
  bool exact = true;
};

// A game at its end: won when O made more lines than X (a draw or a loss is not).
inline Odds oWins(const SearchPosition& position) {
  return completedLines(position.marksOf(Side::O)) > completedLines(position.marksOf(Side::X))
             ? kSure
             : 0;
}

// X's replies by the classic rule, X to move: the cell it chooses, with the whole chance, or
// every cell its draw can land on, with its share (of kClassicChanceParts). `visit(cell, parts)`
// returns false to stop; so does this, then.
template <typename Visit>
bool forEachClassicReply(const SearchPosition& position, Visit visit) {
  if (const int chosen = classicChosenCell(position.marks, Side::X); chosen != 0) {
    return visit(chosen, kClassicChanceParts);
  }
  const ClassicChances chances = classicRandomChances(emptyCells(position));
  for (int k = 0; k < chances.count; ++k) {
    if (!visit(chances.cells[k], chances.parts[k])) return false;
  }
  return true;
}

// The book's entry of one of O's positions on its board as it stands, with O's play.
inline BookEntry entryAsItStands(const SearchPosition& position, int value, int cell) {
  BookEntry entry;
  entry.asItStands = true;
  entry.cells = boardCells(position);
  entry.side = Side::O;
  entry.pliesLeft = position.pliesLeft;
  entry.value = value;
  entry.best = {cell};
  return entry;
}

class Solver {
 public:
  explicit Solver(int tableBits) : search_(tableBits) {}

  // Stops the search (its answers are then of no use) once `stop` returns true; asked at every
  // position of O's.
  void stopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  bool stopped() const { return stopped_; }

  // The chance of winning from the position after O's play, X to move; where it falls below
  // `alpha`, only a bound above it (the draws after that one are not weighed).
  Chance afterO(const SearchPosition& position, Odds alpha) {
    if (position.pliesLeft == 0) return {oWins(position), true};
    Odds sum = 0;
    Odds rest = kSure;
    const bool whole = forEachClassicReply(position, [&](int cell, int parts) {
      rest -= kSure / kClassicChanceParts * parts;
      // What this reply must bring for the play to reach alpha, if all the others win: the
      // least whole number of kSure whose share of parts does.
      const Odds need = alpha - sum - rest;
      const Odds least = need <= 0 ? 0 : (need * kClassicChanceParts + parts - 1) / parts;
      const Chance after = afterX(afterPlay(position, cell), least);
      sum += after.chance / kClassicChanceParts * parts;
      return after.exact && sum + rest >= alpha;
    });
    return whole ? Chance{sum, true} : Chance{sum + rest, false};
  }

  // O's best play in the position, O to move, among those that keep its exact value; only a
  // bound above its chance where that falls below `alpha`.
  Chance best(const SearchPosition& position, Odds alpha) {
    Known& known = known_[keyOf(position)];
    if (known.found.chance >= 0 && (known.found.exact || known.found.chance < alpha)) {
      return known.found;
    }
    ++positions_;
    if (stopped_ || (stop_ && stop_())) {
      stopped_ = true;
      return {0, false};
    }
    if (known.found.chance < 0 && known.kept.empty()) settle(position, known);
    Odds bestExact = -1;
    Odds bound = -1;  // the most a play cut short may win
    for (const int cell : known.kept) {
      const Chance chance = afterO(afterPlay(position, cell), std::max(alpha, bestExact));
      if (!chance.exact) {
        bound = std::max(bound, chance.chance);
      } else if (chance.chance > bestExact) {
        bestExact = chance.chance;
        known.cell = cell;
      }
      if (bestExact == kSure) break;
    }
    known.found = bound < bestExact ? Chance{bestExact, true} : Chance{bound, false};
    return known.found;
  }

  // The position's value for O (to move) and the plays that keep it, in the order of promise.
  std::vector<int> keptPlays(const SearchPosition& position, int* value) {
    Known& known = known_[keyOf(position)];
    if (known.kept.empty()) settle(position, known);
    *value = known.value;
    return known.kept;
  }

  // O's best play in the position (O to move), where it was found exactly.
  Play play(const SearchPosition& position) {
    const Chance chance = best(position, -1);
    const Known& known = known_[keyOf(position)];
    return {known.cell, known.value, chance.chance};
  }

  // Whether O's play of the cell keeps the position's value.
  bool keeps(const SearchPosition& position, int value, int cell) {
    const SearchPosition next = afterPlay(position, cell);
    const int most = linesCompletedBy(position.marksOf(Side::O), cell) - value;
    if (next.pliesLeft == 0) return most >= 0;
    return search_.solveLines(next, most, most + 1) <= most;
  }

  // The plays in the order of their promise for O, the lowest cell among equals.
  static std::vector<int> orderedPlays(const SearchPosition& position) {
    const std::array<int, kCellCount + 1> promise =
        playPromises(position.marksOf(Side::O), position.marksOf(Side::X));
    std::vector<int> plays;
    for (CellBits empty = emptyCells(position); empty != 0; empty &= empty - 1) {
      plays.push_back(std::countr_zero(empty) + 1);
    }
    std::stable_sort(plays.begin(), plays.end(),
                     [&promise](int a, int b) { return promise[a] > promise[b]; });
    return plays;
  }

  // The entries of O's positions the strategy reaches from the position (O to move), on the
  // boards as they stand: what it knows of them.
  void collect(const SearchPosition& position, std::map<std::uint64_t, BookEntry>& entries) {
    if (entries.contains(keyOf(position))) return;
    const Play play = this->play(position);
    entries.emplace(keyOf(position), entryAsItStands(position, play.value, play.cell));
    collectAfterO(afterPlay(position, play.cell), entries);
  }

  void collectAfterO(const SearchPosition& position, std::map<std::uint64_t, BookEntry>& entries) {
    if (position.pliesLeft == 0) return;
    forEachClassicReply(position, [&](int cell, int) {
      const SearchPosition next = afterPlay(position, cell);
      if (next.pliesLeft > 0) collect(next, entries);
      return true;
    });
  }

  std::uint64_t positions() const { return positions_; }

  static std::uint64_t keyOf(const SearchPosition& position) {
    return std::uint64_t{position.marks[0]} | std::uint64_t{position.marks[1]} << kCellCount |
           std::uint64_t(position.pliesLeft) << (2 * kCellCount);
  }

 private:
  Chance afterX(const SearchPosition& position, Odds alpha) {
    return position.pliesLeft == 0 ? Chance{oWins(position), true} : best(position, alpha);
  }

  // What is known of one of O's positions: its value, the plays that keep it, and the chance
  // of the best of them (negative before it is first asked for).
  struct Known {
    int value = 0;
    std::vector<int> kept;
    Chance found{-1, false};
    int cell = 0;
  };

  void settle(const SearchPosition& position, Known& known) {
    known.value = search_.solveLines(position);
    for (const int cell : orderedPlays(position)) {
      if (keeps(position, known.value, cell)) known.kept.push_back(cell);
    }
  }

  GameSearch search_;
  std::unordered_map<std::uint64_t, Known> known_;
  std::uint64_t positions_ = 0;
  std::function<bool()> stop_;
  bool stopped_ = false;
};

// What the book's plays for O win against the classic X, followed through every reply and
// draw: the chance of a win, O's positions met and those of them the book does not play.
struct BookWalk {
  Odds chance = 0;
  std::size_t positions = 0;
  std::size_t missing = 0;
};

inline Odds walkAfterO(const OpeningBook& book, const SearchPosition& position,
                       std::map<std::uint64_t, Odds>& seen, BookWalk& walk);

inline Odds walkO(const OpeningBook& book, const SearchPosition& position,
                  std::map<std::uint64_t, Odds>& seen, BookWalk& walk) {
  if (const auto found = seen.find(Solver::keyOf(position)); found != seen.end()) {
    return found->second;
  }
  ++walk.positions;
  const std::optional<BookMove> move = book.find(position);
  Odds chance = 0;
  if (!move || move->best.empty() || move->bound != BookBound::kExact) {
    ++walk.missing;
  } else {
    chance = walkAfterO(book, afterPlay(position, move->best.front()), seen, walk);
  }
  seen.emplace(Solver::keyOf(position), chance);
  return chance;
}

inline Odds walkAfterO(const OpeningBook& book, const SearchPosition& position,
                       std::map<std::uint64_t, Odds>& seen, BookWalk& walk) {
  if (position.pliesLeft == 0) return oWins(position);
  Odds sum = 0;
  forEachClassicReply(position, [&](int cell, int parts) {
    const SearchPosition next = afterPlay(position, cell);
    sum += (next.pliesLeft > 0 ? walkO(book, next, seen, walk) : oWins(next)) /
           kClassicChanceParts * parts;
    return true;
  });
  return sum;
}

inline BookWalk walkBook(const OpeningBook& book, int plays) {
  SearchPosition empty;
  empty.pliesLeft = 2 * plays;
  std::map<std::uint64_t, Odds> seen;
  BookWalk walk;
  walk.chance = walkO(book, afterPlay(empty, kCentreCell), seen, walk);
  return walk;
}

struct Strategy {
  Play first;  // O's first play, after X's centre
  std::vector<BookEntry> entries;
  std::uint64_t positions = 0;  // of O's solved
};

// O's strategy in limited plays of `plays` a side, the first plays shared out over the threads
// (each with a solver of its own); the first of the best in the order of promise is played.
// A play is cut short only below the best found so far (or, under kSureWin, below a sure win),
// so one tied with the best never is, and the choice does not depend on the threads' timing.
// Each first play's chance is printed to `progress` as it is found, where one is given.
inline Strategy solveLimited(int plays, Aim aim, int threads, int tableBits,
                             std::FILE* progress = nullptr) {
  SearchPosition empty;
  empty.pliesLeft = 2 * plays;
  const SearchPosition root = afterPlay(empty, kCentreCell);
  int value = 0;
  const std::vector<int> kept = Solver(tableBits).keptPlays(root, &value);
  std::vector<std::unique_ptr<Solver>> solvers(kept.size());
  std::vector<Chance> chances(kept.size(), Chance{0, false});
  std::atomic<std::size_t> next{0};
  std::mutex found;
  Odds alpha = aim == Aim::kSureWin ? kSure : -1;  // under found
  std::atomic<std::size_t> firstSure{kept.size()};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t k = next++; k < kept.size(); k = next++) {
        solvers[k] = std::make_unique<Solver>(tableBits);
        // Under kSureWin, the first play in order that wins every game is the one played.
        solvers[k]->stopWhen([&firstSure, k] { return firstSure < k; });
        Odds from = 0;
        {
          const std::lock_guard<std::mutex> lock(found);
          from = alpha;
        }
        chances[k] = solvers[k]->afterO(afterPlay(root, kept[k]), from);
        if (solvers[k]->stopped()) {
          chances[k] = Chance{0, false};
          continue;
        }
        if (progress != nullptr) {
          std::fprintf(progress, "  O's first play %2d: %s %.6f of the games, %llu positions\n",
                       kept[k], chances[k].exact ? "wins" : "wins less than",
                       shareOf(chances[k].chance),
                       static_cast<unsigned long long>(solvers[k]->positions()));
        }
        if (!chances[k].exact) continue;
        const std::lock_guard<std::mutex> lock(found);
        if (aim == Aim::kBestChance) alpha = std::max(alpha, chances[k].chance);
        if (chances[k].chance == kSure && k < firstSure) firstSure = k;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Strategy strategy;
  std::optional<std::size_t> chosen;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    strategy.positions += solvers[k]->positions();
    if (!chances[k].exact) continue;
    if (!chosen || chances[k].chance > chances[*chosen].chance) chosen = k;
  }
  if (!chosen) return strategy;  // no sure win
  strategy.first = Play{kept[*chosen], value, chances[*chosen].chance};
  std::map<std::uint64_t, BookEntry> entries;
  entries.emplace(Solver::keyOf(root), entryAsItStands(root, value, strategy.first.cell));
  solvers[*chosen]->collectAfterO(afterPlay(root, strategy.first.cell), entries);
  for (auto& [key, e] : entries) strategy.entries.push_back(std::move(e));
  return strategy;
}

}  // namespace terno::classic_strategy
