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
// set of symmetric images; T threads (4, at most 256) solve them exactly. Every solved position
// is appended to the checkpoint file at once (bench/game_value_checkpoint.h: a FILE that does
// not exist is made; one that exists must be a checkpoint of this tool, or it is refused), so
// a run that is stopped or runs out of its S seconds (no limit by default) resumes where it was
// when started again with the same file; a write that fails ends the run with status 1, bad
// arguments or a refused checkpoint with status 2. The game's value is then the minimax over
// its first D plays (0 to 4). N is 1 to 13, M 0 to 26. For a game from the empty cube
// (limited:N, fill) with D of 2 or more it prints too the value of each kind of first play
// (centre, corner, face centre, edge) and of each kind of O's reply to the best of them.
//
//   bench_game_value --against-classic limited:N ...
//
// prints instead O's best expected result in the limited game against the classic computer's
// rules playing X, which always open in the centre: a won game counts 1, a lost one -1, and
// the rules' random cells are weighed by their chances; O plays any cell. Losing none, O can
// win no larger share of the games than this.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/game_value_checkpoint.h"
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

using game_value::positionOfKey;
using game_value::Solved;
using game_value::TaskKey;

TaskKey keyOf(const SearchPosition& p) {
  return {canonicalForm({p.marksOf(Side::X), p.marksOf(Side::O)}), sideIndex(p.sideToMove),
          p.pliesLeft};
}

// The checkpoint's solved positions, shared by the threads; each one solved is appended to the
// file at once. The first write that fails is reported, and the run ends on it.
class Checkpoint {
 public:
  // Exits with status 2 when the path is not a checkpoint this tool can go on with.
  explicit Checkpoint(const std::string& path) : path_(path) {
    if (const auto refused = file_.open(path, solved_)) {
      std::fprintf(stderr, "bench_game_value: checkpoint %s: %s\n", path.c_str(), refused->c_str());
      std::exit(2);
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
  // False once a write has failed.
  bool add(const TaskKey& key, const Solved& solved) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return false;
    solved_[key] = solved;
    if (const auto refused = file_.append(key, solved)) {
      std::fprintf(stderr, "bench_game_value: checkpoint %s: %s\n", path_.c_str(),
                   refused->c_str());
      failed_ = true;
    }
    return !failed_;
  }
  bool failed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }

 private:
  std::string path_;
  mutable std::mutex mutex_;
  game_value::CheckpointFile file_;
  game_value::SolvedPositions solved_;
  bool failed_ = false;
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

// The kind of a cell by the lines through it: the centre (13), a corner (7), a face's centre
// (5) or an edge's middle (4).
const char* cellKind(int cell) {
  switch (lineMasks().pairCount[cell]) {
    case 13:
      return "centre";
    case 7:
      return "corner";
    case 5:
      return "face centre";
    default:
      return "edge";
  }
}

// The plays of the side to move, one of each set of symmetric images, with the value for X of
// each, from the solved positions `split` plays from here.
std::vector<std::pair<int, int>> valuesForX(const SearchPosition& p, int split,
                                            const Checkpoint& checkpoint, bool* complete) {
  std::vector<std::pair<int, int>> values;
  std::set<std::uint64_t> seen;
  for (CellBits e = emptyCells(p); e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const SearchPosition next = afterPlay(p, cell);
    if (!seen.insert(canonicalForm({next.marks[0], next.marks[1]})).second) continue;
    const int value = linesCompletedBy(p.marksOf(p.sideToMove), cell) -
                      minimaxOverSplit(next, split - 1, checkpoint, complete);
    values.emplace_back(cell, p.sideToMove == Side::X ? value : -value);
  }
  return values;
}

// From the empty cube: the value of every kind of first play, and of every kind of reply to
// X's best one, in lines for X.
void printTopOfGame(const Game& game, int split, const Checkpoint& checkpoint) {
  if (split < 2 || (game.start.marks[0] | game.start.marks[1]) != 0) return;
  bool complete = true;
  int best = 0;
  int bestValue = -kLineCount - 1;
  for (const auto& [cell, value] : valuesForX(game.start, split, checkpoint, &complete)) {
    std::printf("%-15s X opens at %2d (%s): %+d\n", game.name.c_str(), cell, cellKind(cell), value);
    if (value > bestValue) {
      bestValue = value;
      best = cell;
    }
  }
  const SearchPosition after = afterPlay(game.start, best);
  for (const auto& [cell, value] : valuesForX(after, split - 1, checkpoint, &complete)) {
    std::printf("%-15s after X at %d, O at %2d (%s): %+d for X\n", game.name.c_str(), best, cell,
                cellKind(cell), value);
  }
  if (!complete) std::printf("%-15s (the values above are incomplete)\n", game.name.c_str());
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

// The number after `prefix` in the name, digits only, in [least, most].
std::optional<int> numberAfter(const std::string& name, std::string_view prefix, int least,
                               int most) {
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  return game_value::wholeNumber<int>(std::string_view(name).substr(prefix.size()), least, most);
}

[[noreturn]] void refuseArgument(const std::string& what, const std::string& argument) {
  std::fprintf(stderr, "bench_game_value: %s: %s\n", what.c_str(), argument.c_str());
  std::exit(2);
}

// The games named, every name checked before any game is played.
std::vector<Game> gamesOf(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const bool known = name == "fill" || numberAfter(name, "limited:", 1, 13) ||
                       numberAfter(name, "fill-after:", 0, kCellCount - 1);
    if (!known) {
      refuseArgument("a game is limited:N (N 1-13 plays a side), fill or fill-after:M (M 0-26)",
                     name);
    }
  }
  std::vector<Game> games;
  for (const std::string& name : names) {
    if (const auto plays = numberAfter(name, "limited:", 1, 13)) {
      SearchPosition p;
      p.pliesLeft = std::min(2 * *plays, kCellCount);
      games.push_back({name, p});
    } else if (name == "fill") {
      games.push_back({name, afterStrongPlays(0)});
    } else {
      games.push_back({name, afterStrongPlays(*numberAfter(name, "fill-after:", 0, 26))});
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
      const auto number = game_value::wholeNumber<int>(argv[++i], 1, 256);
      if (!number) refuseArgument("--threads takes a number of 1 to 256", argv[i]);
      threads = *number;
    } else if (argument == "--seconds" && hasValue) {
      const auto number = game_value::secondsOf(argv[++i]);
      if (!number) refuseArgument("--seconds takes a number of seconds", argv[i]);
      seconds = *number;
    } else if (argument == "--split" && hasValue) {
      const auto number = game_value::wholeNumber<int>(argv[++i], 0, 4);
      if (!number) refuseArgument("--split takes a number of 0 to 4", argv[i]);
      split = *number;
    } else if (argument.rfind("--", 0) == 0 && argument != "--against-classic") {
      refuseArgument("unknown option or option without its value", argument);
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

  const std::vector<Game> games = gamesOf(names);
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

  for (const Game& game : games) {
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
          if (!checkpoint.add(tasks[j],
                              {value, searches[t].positionsSearched(),
                               std::chrono::duration<double>(Clock::now() - start).count()})) {
            break;
          }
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
    // What is solved but not written would be lost: the run ends here, and says so.
    if (checkpoint.failed()) return 1;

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
    printTopOfGame(game, split, checkpoint);
    std::fflush(stdout);
  }
  return 0;
}
