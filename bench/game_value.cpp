// Searches games from the empty cube to the end and prints their exact value: the line
// difference under perfect play for the side that starts (X), with the positions searched and
// the time taken.
//
//   bench_game_value --checkpoint FILE [--threads T] [--seconds S] [--split D] [GAME...]
//
// GAME is "limited:N" (limited plays, N plays a side), "fill" (fill the cube, the 27th mark
// to the starter), or "fill-after:M" (fill the cube from the position after the first M plays
// of the strong computer playing both sides, to show how the exact search grows with the
// empty cells). Without GAME: limited:1 .. limited:10, then fill-after:14 down to fill-after:0.
//
// Each game is split into the positions after its first D plays (2 by default), one of each
// set of symmetric images; T threads (4) solve them exactly. Every solved position goes into
// the checkpoint file at once (written to FILE.tmp, then renamed over FILE), so a run that is
// stopped or runs out of its S seconds (no limit by default) resumes where it was when started
// again with the same file. The game's value is then the minimax over its first D plays.
//
//   bench_game_value --against-classic limited:N ...
//
// prints instead O's best expected result in the limited game against the classic computer's
// rules playing X, which always open in the centre: a won game counts 1, a lost one -1, and
// the rules' random cells are weighed by their chances; O plays any cell. Losing none, O can
// win no larger share of the games than this.

#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/classic_reply_search.h"
#include "engine/game_search.h"
#include "engine/strong_choice.h"

namespace {

using namespace terno;
using Clock = std::chrono::steady_clock;

constexpr int kTableBits = 23;  // 128 MiB a thread

struct Game {
  std::string name;
  SearchPosition start;
};

// A position to solve, as its canonical form with the side to move and the plays left.
struct TaskKey {
  std::uint64_t form = 0;
  int side = 0;
  int plies = 0;
  auto operator<=>(const TaskKey&) const = default;
};

struct Solved {
  int value = 0;  // lines, for the side to move
  std::uint64_t nodes = 0;
  double seconds = 0;
};

TaskKey keyOf(const SearchPosition& p) {
  return {canonicalForm({p.marksOf(Side::X), p.marksOf(Side::O)}), sideIndex(p.sideToMove),
          p.pliesLeft};
}

SearchPosition positionOfKey(const TaskKey& key) {
  SearchPosition p;
  p.marks[sideIndex(Side::X)] = static_cast<CellBits>(key.form & kAllCells);
  p.marks[sideIndex(Side::O)] = static_cast<CellBits>(key.form >> kCellCount);
  p.sideToMove = key.side == sideIndex(Side::X) ? Side::X : Side::O;
  p.pliesLeft = key.plies;
  return p;
}

// The checkpoint: one line per solved position.
class Checkpoint {
 public:
  explicit Checkpoint(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string word;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      TaskKey key;
      Solved solved;
      if (fields >> word >> key.form >> key.side >> key.plies >> solved.value >> solved.nodes >>
              solved.seconds &&
          word == "solved") {
        solved_[key] = solved;
      }
    }
  }

  std::size_t size() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return solved_.size();
  }
  bool find(const TaskKey& key, Solved* solved) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = solved_.find(key);
    if (found == solved_.end()) return false;
    *solved = found->second;
    return true;
  }
  void add(const TaskKey& key, const Solved& solved) {
    const std::lock_guard<std::mutex> lock(mutex_);
    solved_[key] = solved;
    const std::filesystem::path temporary = path_.string() + ".tmp";
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << "# bench_game_value checkpoint: solved FORM SIDE PLIES VALUE NODES SECONDS\n";
      for (const auto& [k, s] : solved_) {
        out << "solved " << k.form << ' ' << k.side << ' ' << k.plies << ' ' << s.value << ' '
            << s.nodes << ' ' << s.seconds << '\n';
      }
      out.flush();
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
        return;
      }
    }
    std::filesystem::rename(temporary, path_);
  }

 private:
  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<TaskKey, Solved> solved_;
};

// The distinct positions after `split` plays from the start (fewer where the game ends).
void collectTasks(const SearchPosition& p, int split, std::set<TaskKey>& tasks) {
  if (split == 0 || p.pliesLeft <= 2) {
    tasks.insert(keyOf(p));
    return;
  }
  std::set<std::uint64_t> seen;
  for (CellBits e = emptyCells(p); e != 0; e &= e - 1) {
    const SearchPosition next = afterPlay(p, std::countr_zero(e) + 1);
    if (seen.insert(canonicalForm({next.marks[0], next.marks[1]})).second) {
      collectTasks(next, split - 1, tasks);
    }
  }
}

int minimaxOverSplit(const SearchPosition& p, int split, const Checkpoint& checkpoint,
                     bool* complete) {
  if (split == 0 || p.pliesLeft <= 2) {
    Solved solved;
    if (!checkpoint.find(keyOf(p), &solved)) *complete = false;
    return solved.value;
  }
  int best = -1000;
  for (CellBits e = emptyCells(p); e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const int gain = linesCompletedBy(p.marksOf(p.sideToMove), cell);
    best = std::max(best,
                    gain - minimaxOverSplit(afterPlay(p, cell), split - 1, checkpoint, complete));
  }
  return best;
}

// The plays are printed, since they depend on the strong computer of the build.
SearchPosition afterStrongPlays(int plays) {
  SearchPosition p;
  p.pliesLeft = kCellCount;
  std::string line;
  for (int k = 0; k < plays; ++k) {
    std::array<short, kCellCount + 1> cells{};
    for (int c = 1; c <= kCellCount; ++c) {
      for (const Side side : {Side::X, Side::O}) {
        if (p.marksOf(side) & cellBit(c)) cells[c] = markOf(side);
      }
    }
    const int cell = chooseStrongCell(cells, p.sideToMove, p.pliesLeft);
    line += " " + std::to_string(cell);
    p = afterPlay(p, cell);
  }
  if (plays > 0) std::printf("fill-after:%d starts after the plays%s\n", plays, line.c_str());
  return p;
}

std::vector<Game> gamesOf(const std::vector<std::string>& names) {
  std::vector<Game> games;
  for (const std::string& name : names) {
    if (name.rfind("limited:", 0) == 0) {
      SearchPosition p;
      p.pliesLeft = 2 * std::atoi(name.c_str() + 8);
      games.push_back({name, p});
    } else if (name == "fill") {
      games.push_back({name, afterStrongPlays(0)});
    } else if (name.rfind("fill-after:", 0) == 0) {
      games.push_back({name, afterStrongPlays(std::atoi(name.c_str() + 11))});
    } else {
      std::fprintf(stderr, "unknown game %s\n", name.c_str());
      std::exit(2);
    }
  }
  return games;
}

int printAgainstClassic(const std::vector<Game>& games) {
  constexpr int kTableBits = 22;
  for (const Game& game : games) {
    if (game.name.rfind("limited:", 0) != 0) {
      std::fprintf(stderr, "--against-classic takes limited games only\n");
      return 2;
    }
    const SearchPosition position = afterPlay(game.start, kCentreCell);
    std::vector<int> plays;
    for (CellBits e = emptyCells(position); e != 0; e &= e - 1) {
      plays.push_back(std::countr_zero(e) + 1);
    }
    const Clock::time_point start = Clock::now();
    ClassicReplySearch search(kTableBits);
    const ReplySearchResult result = search.bestPlay(position, plays, 0);
    std::printf(
        "%-12s O's best first play %2d: expected result %+.3f (%s), %llu positions, %.1f s\n",
        game.name.c_str(), result.cell, static_cast<double>(result.value) / kReplyWin,
        result.exact ? "exact" : "estimated", static_cast<unsigned long long>(result.positions),
        std::chrono::duration<double>(Clock::now() - start).count());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string checkpointPath;
  int threads = 4;
  double seconds = 0;
  int split = 2;
  bool againstClassic = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--checkpoint" && hasValue) {
      checkpointPath = argv[++i];
    } else if (argument == "--threads" && hasValue) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--seconds" && hasValue) {
      seconds = std::atof(argv[++i]);
    } else if (argument == "--split" && hasValue) {
      split = std::max(0, std::atoi(argv[++i]));
    } else if (argument == "--against-classic") {
      againstClassic = true;
    } else {
      names.push_back(argument);
    }
  }
  if (againstClassic) return printAgainstClassic(gamesOf(names));
  if (checkpointPath.empty()) {
    std::fprintf(stderr,
                 "usage: bench_game_value --checkpoint FILE [--threads T] [--seconds S] "
                 "[--split D] [limited:N | fill | fill-after:M ...]\n"
                 "       bench_game_value --against-classic limited:N ...\n");
    return 2;
  }
  if (names.empty()) {
    for (int n = 1; n <= 10; ++n) names.push_back("limited:" + std::to_string(n));
    for (int m = 14; m >= 0; m -= 2) names.push_back("fill-after:" + std::to_string(m));
  }

  Checkpoint checkpoint(checkpointPath);
  std::printf("checkpoint %s: %zu positions solved before\n", checkpointPath.c_str(),
              checkpoint.size());
  std::printf("%-15s %6s %7s %8s %16s %10s  %s\n", "game", "plays", "tasks", "value", "positions",
              "seconds", "");
  std::fflush(stdout);
  const Clock::time_point runStart = Clock::now();
  const auto timeIsUp = [&] {
    return seconds > 0 && std::chrono::duration<double>(Clock::now() - runStart).count() > seconds;
  };

  std::vector<GameSearch> searches;
  searches.reserve(threads);
  for (int t = 0; t < threads; ++t) searches.emplace_back(kTableBits);

  for (const Game& game : gamesOf(names)) {
    std::set<TaskKey> taskSet;
    collectTasks(game.start, split, taskSet);
    std::vector<TaskKey> tasks;
    for (const TaskKey& key : taskSet) {
      Solved solved;
      if (!checkpoint.find(key, &solved)) tasks.push_back(key);
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> running{threads};
    std::mutex doneMutex;
    std::condition_variable done;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (std::size_t j = next++; j < tasks.size() && !timeIsUp(); j = next++) {
          const Clock::time_point start = Clock::now();
          const int value = searches[t].solveLines(positionOfKey(tasks[j]));
          checkpoint.add(tasks[j], {value, searches[t].positionsSearched(),
                                    std::chrono::duration<double>(Clock::now() - start).count()});
        }
        const std::lock_guard<std::mutex> lock(doneMutex);
        --running;
        done.notify_all();
      });
    }
    {
      // At the deadline the positions under way are given up: the checkpoint holds the rest.
      std::unique_lock<std::mutex> lock(doneMutex);
      while (running > 0) {
        done.wait_for(lock, std::chrono::seconds(1));
        if (timeIsUp() && running > 0) {
          std::size_t solved = 0;
          for (const TaskKey& key : taskSet) {
            Solved found;
            solved += checkpoint.find(key, &found);
          }
          std::printf(
              "%-15s out of time with %zu of its %zu positions solved; run again with the "
              "same checkpoint to go on\n",
              game.name.c_str(), solved, taskSet.size());
          std::fflush(stdout);
          std::quick_exit(3);
        }
      }
    }
    for (std::thread& worker : workers) worker.join();

    bool complete = true;
    const int value = minimaxOverSplit(game.start, split, checkpoint, &complete);
    std::uint64_t nodes = 0;
    double taskSeconds = 0;
    for (const TaskKey& key : taskSet) {
      Solved solved;
      checkpoint.find(key, &solved);
      nodes += solved.nodes;
      taskSeconds += solved.seconds;
    }
    std::printf("%-15s %6d %7zu %+8d %16llu %10.1f  %s\n", game.name.c_str(), game.start.pliesLeft,
                taskSet.size(), value, static_cast<unsigned long long>(nodes), taskSeconds,
                complete ? "exact, for the side to move" : "incomplete");
    std::fflush(stdout);
  }
  return 0;
}
