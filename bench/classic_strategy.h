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
#include <map>
#include <memory>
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

// A play of O's, its chance of winning the game, and the position's exact value for O.
struct Play {
  int cell = 0;
  int value = 0;        // in lines, from here on
  double chance = 0.0;  // of winning; under kSureWin, 1 or 0 (no sure win)
};

inline constexpr double kChanceSlack = 1e-12;

class Solver {
 public:
  Solver(Aim aim, int tableBits) : aim_(aim), search_(tableBits) {}

  // The chance of winning from the position after O's play, X to move.
  double afterO(const SearchPosition& position, double alpha) {
    if (position.pliesLeft == 0) return outcome(position);
    const int chosen = classicChosenCell(position.marks, Side::X);
    if (chosen != 0) return afterX(afterPlay(position, chosen));
    const ClassicChances chances = classicRandomChances(emptyCells(position));
    double sum = 0.0;
    double rest = 1.0;
    for (int k = 0; k < chances.count; ++k) {
      const double part = static_cast<double>(chances.parts[k]) / kClassicChanceParts;
      rest -= part;
      sum += part * afterX(afterPlay(position, chances.cells[k]));
      // No better than alpha whatever the other draws bring: the play is not taken.
      if (sum + rest < alpha - kChanceSlack) return sum + rest;
    }
    return sum;
  }

  // O's best play in the position, O to move, among those that keep its exact value.
  Play best(const SearchPosition& position) {
    const std::uint64_t key = keyOf(position);
    if (const auto found = known_.find(key); found != known_.end()) return found->second;
    ++positions_;
    Play play;
    play.value = search_.solveLines(position);
    play.chance = -1.0;
    for (const int cell : orderedPlays(position)) {
      if (!keeps(position, play.value, cell)) continue;
      const double alpha = aim_ == Aim::kSureWin ? 1.0 : play.chance;
      const double chance = afterO(afterPlay(position, cell), alpha);
      if (chance > play.chance + kChanceSlack) {
        play.chance = chance;
        play.cell = cell;
      }
      if (aim_ == Aim::kSureWin && chance >= 1.0 - kChanceSlack) break;
    }
    if (aim_ == Aim::kSureWin && play.chance < 1.0 - kChanceSlack) play.chance = 0.0;
    known_.emplace(key, play);
    return play;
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
    const Play play = best(position);
    BookEntry entry;
    entry.asItStands = true;
    entry.cells = cellsOf(position);
    entry.side = Side::O;
    entry.pliesLeft = position.pliesLeft;
    entry.value = play.value;
    entry.best = {play.cell};
    entries.emplace(keyOf(position), entry);
    collectAfterO(afterPlay(position, play.cell), entries);
  }

  void collectAfterO(const SearchPosition& position, std::map<std::uint64_t, BookEntry>& entries) {
    if (position.pliesLeft == 0) return;
    const auto reply = [&](int cell) {
      const SearchPosition next = afterPlay(position, cell);
      if (next.pliesLeft > 0) collect(next, entries);
    };
    if (const int chosen = classicChosenCell(position.marks, Side::X); chosen != 0) {
      reply(chosen);
      return;
    }
    const ClassicChances chances = classicRandomChances(emptyCells(position));
    for (int k = 0; k < chances.count; ++k) reply(chances.cells[k]);
  }

  std::uint64_t positions() const { return positions_; }

  static std::uint64_t keyOf(const SearchPosition& position) {
    return std::uint64_t{position.marks[0]} | std::uint64_t{position.marks[1]} << kCellCount |
           std::uint64_t(position.pliesLeft) << (2 * kCellCount);
  }

  static std::string cellsOf(const SearchPosition& position) {
    std::string cells(kCellCount, '.');
    for (int cell = 1; cell <= kCellCount; ++cell) {
      if ((position.marksOf(Side::X) & cellBit(cell)) != 0) cells[cell - 1] = 'X';
      if ((position.marksOf(Side::O) & cellBit(cell)) != 0) cells[cell - 1] = 'O';
    }
    return cells;
  }

 private:
  // A won game for O counts 1; a drawn or lost one 0.
  static double outcome(const SearchPosition& position) {
    return completedLines(position.marksOf(Side::O)) > completedLines(position.marksOf(Side::X))
               ? 1.0
               : 0.0;
  }

  double afterX(const SearchPosition& position) {
    return position.pliesLeft == 0 ? outcome(position) : best(position).chance;
  }

  Aim aim_;
  GameSearch search_;
  std::unordered_map<std::uint64_t, Play> known_;
  std::uint64_t positions_ = 0;
};

struct Strategy {
  Play first;  // O's first play, after X's centre
  std::vector<BookEntry> entries;
  std::uint64_t positions = 0;  // of O's solved
};

// O's strategy in limited plays of `plays` a side, the first plays shared out over the threads
// (each with a solver of its own); the first of the best in the order of promise is played.
inline Strategy solveLimited(int plays, Aim aim, int threads, int tableBits) {
  SearchPosition empty;
  empty.pliesLeft = 2 * plays;
  const SearchPosition root = afterPlay(empty, kCentreCell);
  Solver top(aim, tableBits);
  const int value = top.best(root).value;
  std::vector<int> kept;
  for (const int cell : Solver::orderedPlays(root)) {
    if (top.keeps(root, value, cell)) kept.push_back(cell);
  }
  std::vector<std::unique_ptr<Solver>> solvers(kept.size());
  std::vector<double> chances(kept.size(), 0.0);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t k = next++; k < kept.size(); k = next++) {
        solvers[k] = std::make_unique<Solver>(aim, tableBits);
        chances[k] = solvers[k]->afterO(afterPlay(root, kept[k]), aim == Aim::kSureWin ? 1.0 : 0.0);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Strategy strategy;
  std::size_t chosen = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    strategy.positions += solvers[k]->positions();
    if (chances[k] > chances[chosen] + kChanceSlack) chosen = k;
  }
  strategy.first = Play{kept[chosen], value, chances[chosen]};
  std::map<std::uint64_t, BookEntry> entries;
  BookEntry entry;
  entry.asItStands = true;
  entry.cells = Solver::cellsOf(root);
  entry.side = Side::O;
  entry.pliesLeft = root.pliesLeft;
  entry.value = value;
  entry.best = {strategy.first.cell};
  entries.emplace(Solver::keyOf(root), entry);
  solvers[chosen]->collectAfterO(afterPlay(root, strategy.first.cell), entries);
  for (auto& [key, e] : entries) strategy.entries.push_back(std::move(e));
  return strategy;
}

}  // namespace terno::classic_strategy
