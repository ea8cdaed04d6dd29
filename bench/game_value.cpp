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
//   bench_game_value --checkpoint FILE --prove [--threads T] [--seconds S] [--leaf-plays L]
//                    [--whole-plies W] [--table-bits B] [--proof-file PROOF] [GAME...]
//
// shows each game's value instead by bounds, each found by a search with a null window: the
// likeliest best first play's value exactly, each other first play's at most that (exactly only
// where it is more), and each reply to the best first play exactly. The T threads share the
// positions to show out among them and one table of 2^B entries of 16 bytes (27 by default);
// a position expected to reach its mark is searched whole by one thread where W plays or fewer
// are left (23 by default), every position L plays from the start (6 by default). Each bound
// shown goes into the checkpoint at once (version 2, which keeps bounds), so a stopped run goes
// on where it was; one of version 1 is refused here. PROOF, where given, gets the top of the
// proof of the last game (bench/game_proof_file.h): its start, the position after each kind
// of first play and after each kind of reply to the best one, with what is known of their
// values and the plays shown to keep them. A run out of its S seconds writes what it has shown
// and ends with status 3.
//
//   bench_game_value --checkpoint FILE --verify [--threads T]
//
// solves every position of the checkpoint again by the exact search alone, and the position
// after each play it names, and prints each position whose value is not what the checkpoint
// says of it, or whose play does not keep it; the status is 1 when any is wrong.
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
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/game_proof_file.h"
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

using game_value::Known;
using game_value::positionOfKey;
using game_value::Solved;
using game_value::TaskKey;
using game_value::ValueKind;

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
  // The position's exact value, where it is known.
  bool find(const TaskKey& key, Solved* solved) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = solved_.find(key);
    if (found == solved_.end() || !found->second.exact()) return false;
    *solved = {found->second.lower, found->second.nodes, found->second.seconds};
    return true;
  }
  // All that is known of the position (nothing: the whole range of values).
  Known known(const TaskKey& key) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = solved_.find(key);
    return found == solved_.end() ? Known{} : found->second;
  }
  int version() const { return file_.version(); }
  // Everything the checkpoint holds.
  game_value::SolvedPositions all() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return solved_;
  }
  // False once a write has failed.
  bool add(const TaskKey& key, const Solved& solved) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return false;
    solved_[key].add(solved);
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

// ---- The proof: the game's value shown by bounds, every bound by null windows.

// Threads for the proof. The tasks are taken newest first; a thread that waits for tasks of
// its own runs any task meanwhile, so no thread idles while there is work. Each task is given
// the number of the thread that runs it (0 the thread that made the pool).
class ProofPool {
 public:
  using Task = std::function<void(int thread)>;
  // What a node waits for: its tasks still to run, and whether they are wanted any more (they
  // are not once this group or one it is a task of is settled).
  struct Group {
    explicit Group(const Group* within) : within(within) {}
    bool wanted() const {
      for (const Group* g = this; g != nullptr; g = g->within) {
        if (g->settled) return false;
      }
      return true;
    }
    const Group* within;
    int pending = 0;  // under the pool's lock
    std::atomic<bool> settled{false};
  };

  explicit ProofPool(int threads) {
    for (int t = 1; t < threads; ++t) {
      workers_.emplace_back([this, t] {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
          if (stopping_) return;
          runOne(lock, t);
        }
      });
    }
  }
  ~ProofPool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void submit(Group& group, Task task) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++group.pending;
      tasks_.push_back({&group, std::move(task)});
    }
    ready_.notify_one();
  }
  // Runs tasks, its group's and any other's, until the group's are all done.
  void wait(Group& group, int thread) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (group.pending > 0) {
      if (tasks_.empty()) {
        ready_.wait(lock);
      } else {
        runOne(lock, thread);
      }
    }
  }

 private:
  struct Queued {
    Group* group;
    Task task;
  };
  void runOne(std::unique_lock<std::mutex>& lock, int thread) {
    Queued queued = std::move(tasks_.back());
    tasks_.pop_back();
    lock.unlock();
    queued.task(thread);
    lock.lock();
    --queued.group->pending;
    // Whoever waits for that group, and any idle thread, looks again.
    ready_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Queued> tasks_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

// Whether the side to move reaches a value: shown, shown not, or left open when time ran out.
struct Outcome {
  enum Kind { no, yes, open } kind = open;
  int play = 0;  // where yes: the cell that reaches it
};

// A play from a position, with the position it leads to in its canonical form.
struct Step {
  int cell = 0;
  int gain = 0;  // the lines the play completes
  TaskKey after;
};

// The positions one play on, one of each set of symmetric images.
std::vector<Step> stepsFrom(const TaskKey& key) {
  const SearchPosition p = positionOfKey(key);
  std::vector<Step> steps;
  std::set<TaskKey> seen;
  for (CellBits e = emptyCells(p); e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const TaskKey after = keyOf(afterPlay(p, cell));
    if (seen.insert(after).second) {
      steps.push_back({cell, linesCompletedBy(p.marksOf(p.sideToMove), cell), after});
    }
  }
  return steps;
}

// The least and most lines the side to move can still come to.
std::pair<int, int> valueRange(const TaskKey& key) {
  const SearchPosition p = positionOfKey(key);
  int least = -kLineCount;
  int most = kLineCount;
  while (!game_value::valueFitsPosition(p, least)) ++least;
  while (!game_value::valueFitsPosition(p, most)) --most;
  return {least, most};
}

class Prover {
 public:
  struct Settings {
    int threads = 1;
    int leafPlays = 6;  // plays from the start where the exact search takes a position whole
    // Plays left where a position expected to reach its mark is searched whole all the same.
    int wholePlies = 23;
    std::function<bool()> timeIsUp;
  };

  Prover(Checkpoint& checkpoint, SearchTable& table, const Settings& settings)
      : checkpoint_(checkpoint), settings_(settings), pool_(settings.threads) {
    for (int t = 0; t < settings.threads; ++t) {
      searches_.push_back(std::make_unique<GameSearch>(table));
      orderings_.push_back(std::make_unique<GameSearch>(kOrderingTableBits));
    }
  }

  std::uint64_t positions() const { return positions_; }
  // The bounds shown and kept so far.
  std::uint64_t bounds() const { return bounds_; }
  bool stopped() const { return stopped_; }
  ProofPool& pool() { return pool_; }

  // Whether the side to move at `key` (a canonical form, `ply` plays from the start) scores at
  // least `least` lines more than the other side under perfect play. What is shown is kept in
  // the checkpoint. Where it is expected to, one play is tried first, alone, since one is enough;
  // where not, every play is needed to show it does not, and all are tried at once.
  // A task of a group that is no longer wanted ends at once, shown neither way.
  Outcome atLeast(const TaskKey& key, int least, int ply, int thread, bool expected,
                  const ProofPool::Group* within = nullptr) {
    const auto [fewest, most] = valueRange(key);
    if (least <= fewest) return {Outcome::yes, 0};
    if (least > most) return {Outcome::no, 0};
    const Known known = checkpoint_.known(key);
    if (known.lower >= least) return {Outcome::yes, known.play};
    if (known.upper < least) return {Outcome::no, 0};
    if (within != nullptr && !within->wanted()) return {};
    if (settings_.timeIsUp()) {
      stopped_ = true;
      return {};
    }
    const Clock::time_point start = Clock::now();
    // One search takes the position whole near the end, at the depth of the leaves, and where
    // one play is expected to do it and a search finds such a play fast; where every play must
    // be shown to fail, they are shared out.
    if (ply >= settings_.leafPlays || key.plies <= kLeafPlies ||
        (expected && key.plies <= settings_.wholePlies)) {
      return atLeastWhole(key, least, thread);
    }

    // What the checkpoint knows of the positions after each play may settle it at once.
    bool allFail = true;
    for (const Step& step : stepsFrom(key)) {
      const Known after = checkpoint_.known(step.after);
      if (after.upper < step.gain - least + 1 && step.after.plies > 0) {
        record(key, least, ValueKind::atLeast, step.cell, 0, start);
        return {Outcome::yes, step.cell};
      }
      allFail = allFail && after.lower >= step.gain - least + 1;
    }
    if (allFail) {
      record(key, least - 1, ValueKind::atMost, 0, 0, start);
      return {Outcome::no, 0};
    }
    const std::vector<Step> steps = orderedSteps(key, thread);
    // A play reaches `least` where the other side cannot reach gain - least + 1 after it.
    const auto tryStep = [&](const Step& step, int onThread, const ProofPool::Group* group) {
      const Outcome after =
          atLeast(step.after, step.gain - least + 1, ply + 1, onThread, !expected, group);
      if (after.kind == Outcome::open) return Outcome{};
      return Outcome{after.kind == Outcome::no ? Outcome::yes : Outcome::no, step.cell};
    };
    // The likeliest play first, alone: where it does it, the others are never looked at.
    Outcome outcome{Outcome::no, 0};
    if (expected) outcome = tryStep(steps.front(), thread, within);
    if (outcome.kind == Outcome::no && steps.size() > (expected ? 1 : 0)) {
      ProofPool::Group group(within);
      std::mutex found;
      Outcome best{Outcome::no, 0};
      for (std::size_t i = expected ? 1 : 0; i < steps.size(); ++i) {
        pool_.submit(group, [&, i](int onThread) {
          if (!group.wanted()) {
            // Not looked at: unless another play did it, nothing is shown.
            const std::lock_guard<std::mutex> lock(found);
            if (best.kind == Outcome::no) best = Outcome{};
            return;
          }
          const Outcome one = tryStep(steps[i], onThread, &group);
          const std::lock_guard<std::mutex> lock(found);
          if (one.kind == Outcome::yes && best.kind != Outcome::yes) {
            best = one;
            group.settled = true;
          } else if (one.kind == Outcome::open && best.kind == Outcome::no) {
            best = one;
          }
        });
      }
      pool_.wait(group, thread);
      outcome = best;
    }
    // A search given up on shows nothing it has not shown for sure: only a play that does it.
    if (within != nullptr && !within->wanted() && outcome.kind != Outcome::yes) return {};
    if (outcome.kind == Outcome::open) return outcome;
    record(key, outcome.kind == Outcome::yes ? least : least - 1,
           outcome.kind == Outcome::yes ? ValueKind::atLeast : ValueKind::atMost, outcome.play, 0,
           start);
    return outcome;
  }

  // The exact value of the position, by null windows about a first guess; nullopt when time
  // ran out first.
  std::optional<int> exactValue(const TaskKey& key, int ply, int thread) {
    auto [least, most] = valueRange(key);
    const Known known = checkpoint_.known(key);
    least = std::max(least, known.lower);
    most = std::min(most, known.upper);
    const int estimated = estimate(key, thread);
    int guess = std::clamp(estimated, least, most);
    while (least < most) {
      const Outcome outcome = atLeast(key, guess, ply, thread, estimated >= guess);
      if (outcome.kind == Outcome::open) return std::nullopt;
      if (outcome.kind == Outcome::yes) {
        least = guess;
        guess = std::min(guess + 1, most);
      } else {
        most = guess - 1;
        guess = std::max(guess - 1, least);
      }
    }
    return least;
  }

  // The plays of the position, the likeliest best first by a short search after each.
  std::vector<Step> orderedSteps(const TaskKey& key, int thread) {
    std::vector<Step> steps = stepsFrom(key);
    std::vector<std::pair<int, std::size_t>> scores;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const int score = steps[i].gain * kValuePerLine - estimateUnits(steps[i].after, thread);
      scores.emplace_back(-score, i);
    }
    std::stable_sort(scores.begin(), scores.end());
    std::vector<Step> ordered;
    for (const auto& [score, i] : scores) ordered.push_back(steps[i]);
    return ordered;
  }

 private:
  static constexpr int kLeafPlies = 12;  // positions this close to the end are taken whole
  static constexpr int kOrderingTableBits = 18;
  static constexpr std::uint64_t kOrderingBudget = 120000;
  static constexpr std::uint64_t kLongOrderingBudget = 1200000;
  static constexpr int kLongPlies = 20;

  Outcome atLeastWhole(const TaskKey& key, int least, int thread) {
    const Clock::time_point start = Clock::now();
    GameSearch& search = *searches_[thread];
    const int value = search.solveLines(positionOfKey(key), least - 1, least);
    positions_ += search.positionsSearched();
    const bool reached = value >= least;
    record(key, value, reached ? ValueKind::atLeast : ValueKind::atMost, 0,
           search.positionsSearched(), start);
    return {reached ? Outcome::yes : Outcome::no, 0};
  }

  // The short search's value for the side to move, in the search's units.
  int estimateUnits(const TaskKey& key, int thread) {
    if (key.plies == 0) return 0;
    SearchLimits limits;
    // Far from the end a better order saves far more than it costs.
    limits.nodeBudget = key.plies >= kLongPlies ? kLongOrderingBudget : kOrderingBudget;
    GameSearch& search = *orderings_[thread];
    const SearchResult result = search.bestPlay(positionOfKey(key), limits);
    positions_ += result.positions;
    return result.value;
  }
  int estimate(const TaskKey& key, int thread) {
    const int units = estimateUnits(key, thread);
    return (units >= 0 ? units + kValuePerLine / 2 : units - kValuePerLine / 2) / kValuePerLine;
  }

  // Keeps a bound in the checkpoint; one that says nothing the board does not (beyond the
  // lines still open) is left out.
  void record(const TaskKey& key, int value, ValueKind kind, int play, std::uint64_t nodes,
              Clock::time_point start) {
    const auto [least, most] = valueRange(key);
    if (kind == ValueKind::atLeast && value <= least) return;
    if (kind == ValueKind::atMost && value >= most) return;
    if (value < least || value > most) {
      std::fprintf(stderr, "bench_game_value: a bound %d beyond the position's values %d..%d\n",
                   value, least, most);
      stopped_ = true;
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!checkpoint_.add(key, {value, nodes, seconds, kind, play})) stopped_ = true;
    ++bounds_;
  }

  Checkpoint& checkpoint_;
  Settings settings_;
  std::vector<std::unique_ptr<GameSearch>> searches_;   // on the shared table, one a thread
  std::vector<std::unique_ptr<GameSearch>> orderings_;  // with small tables of their own
  std::atomic<std::uint64_t> positions_{0};
  std::atomic<std::uint64_t> bounds_{0};
  std::atomic<bool> stopped_{false};
  ProofPool pool_;
};

// What is known of a value, said for X: "+1", "at most +0", "at least -1", "-1 to +1".
std::string describeForX(const Known& known, bool xToMove, int gain) {
  // The value for X of the play that led here: X's lines of it less the position's value for
  // O, or the position's value for X less O's lines of it.
  const int lower = xToMove ? known.lower - gain : gain - known.upper;
  const int upper = xToMove ? known.upper - gain : gain - known.lower;
  char text[48];
  if (lower == upper) {
    std::snprintf(text, sizeof text, "%+d", lower);
  } else if (lower <= -kLineCount) {
    std::snprintf(text, sizeof text, "at most %+d", upper);
  } else if (upper >= kLineCount) {
    std::snprintf(text, sizeof text, "at least %+d", lower);
  } else {
    std::snprintf(text, sizeof text, "%+d to %+d", lower, upper);
  }
  return text;
}

// The game's value shown from its start: the likeliest best first play's value exactly, every
// other first play's at most that (exactly only where it is more), then each reply to the best
// first play exactly, the replies shared out among the threads. Returns the value for the side
// to move, or nullopt when time ran out first.
std::optional<int> proveGame(Prover& prover, const Game& game, Checkpoint& checkpoint) {
  const Clock::time_point start = Clock::now();
  const TaskKey root = keyOf(game.start);
  const std::vector<Step> firsts = prover.orderedSteps(root, 0);
  if (firsts.empty()) return 0;
  Step best = firsts.front();
  const std::optional<int> first = prover.exactValue(best.after, 1, 0);
  if (!first) return std::nullopt;
  int value = best.gain - *first;
  for (;;) {
    // At once, shared out: every other first play shown to reach at most the best's value (the
    // other side reaches gain - value after it), and each reply to the best exactly.
    ProofPool::Group group(nullptr);
    std::mutex better;
    std::optional<Step> higher;
    std::atomic<bool> open{false};
    for (const Step& step : firsts) {
      if (step.cell == best.cell) continue;
      prover.pool().submit(group, [&, step](int thread) {
        const Outcome outcome = prover.atLeast(step.after, step.gain - value, 1, thread, true);
        if (outcome.kind == Outcome::open) open = true;
        const std::lock_guard<std::mutex> lock(better);
        if (outcome.kind == Outcome::no && !higher) higher = step;
      });
    }
    for (const Step& reply : stepsFrom(best.after)) {
      prover.pool().submit(group, [&, reply](int thread) {
        if (!prover.exactValue(reply.after, 2, thread)) open = true;
      });
    }
    prover.pool().wait(group, 0);
    if (open) return std::nullopt;
    if (!higher) break;
    // A first play better than the best so far takes its place, and all is shown again about it.
    const std::optional<int> after = prover.exactValue(higher->after, 1, 0);
    if (!after) return std::nullopt;
    best = *higher;
    value = best.gain - *after;
  }
  checkpoint.add(root, {value, 0, std::chrono::duration<double>(Clock::now() - start).count(),
                        ValueKind::exact, best.cell});
  return value;
}

// X's best first play as far as the checkpoint shows: the one of the best value known at least.
std::optional<Step> bestFirstPlay(const TaskKey& root, const Checkpoint& checkpoint) {
  std::optional<Step> best;
  int bestLower = 0;
  for (const Step& step : stepsFrom(root)) {
    const Known known = checkpoint.known(step.after);
    if (known.upper >= kLineCount) continue;
    const int lower = step.gain - known.upper;
    if (!best || lower > bestLower) {
      best = step;
      bestLower = lower;
    }
  }
  return best;
}

// The values of the top of the game as the checkpoint knows them: of each first play, and of
// each reply to the best first play, for X.
void printProvenTop(const Game& game, const Checkpoint& checkpoint) {
  const TaskKey root = keyOf(game.start);
  const bool xToMove = root.side == sideIndex(Side::X);
  for (const Step& step : stepsFrom(root)) {
    std::printf("%-15s X opens at %2d (%s): %s\n", game.name.c_str(), step.cell,
                cellKind(step.cell),
                describeForX(checkpoint.known(step.after), !xToMove, step.gain).c_str());
  }
  const std::optional<Step> best = bestFirstPlay(root, checkpoint);
  if (!best) return;
  const TaskKey after = best->after;
  for (const Step& reply : stepsFrom(after)) {
    std::printf("%-15s after X at %d, O at %2d (%s): %s for X\n", game.name.c_str(), best->cell,
                reply.cell, cellKind(reply.cell),
                describeForX(checkpoint.known(reply.after), xToMove, reply.gain).c_str());
  }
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

// The position's line of the proof file, from what the checkpoint knows; nullopt where it
// knows nothing.
std::optional<game_value::ProofLine> proofLineOf(const TaskKey& key, const Checkpoint& checkpoint) {
  const Known known = checkpoint.known(key);
  const auto [least, most] = valueRange(key);
  game_value::ProofLine line;
  const SearchPosition p = positionOfKey(key);
  line.marks = {p.marksOf(Side::X), p.marksOf(Side::O)};
  line.side = p.sideToMove;
  line.plies = key.plies;
  if (known.exact()) {
    line.kind = ValueKind::exact;
    line.value = known.lower;
  } else if (known.lower > least) {
    line.kind = ValueKind::atLeast;
    line.value = known.lower;
  } else if (known.upper < most) {
    line.kind = ValueKind::atMost;
    line.value = known.upper;
  } else {
    return std::nullopt;
  }
  // The plays shown to reach the lower bound: the other side is held to gain - lower after them.
  if (line.kind != ValueKind::atMost) {
    for (CellBits e = emptyCells(p); e != 0; e &= e - 1) {
      const int cell = std::countr_zero(e) + 1;
      const int gain = linesCompletedBy(p.marksOf(p.sideToMove), cell);
      const TaskKey after = keyOf(afterPlay(p, cell));
      if (after.plies == 0 ? gain >= known.lower
                           : gain - checkpoint.known(after).upper >= known.lower) {
        line.best.push_back(cell);
      }
    }
  }
  return line;
}

// The top of the proof: the start, each first play's position and each reply to the best one,
// with what is known of their values.
void writeProofFile(const std::string& path, const std::string& command, const Game& game,
                    const Checkpoint& checkpoint) {
  const TaskKey root = keyOf(game.start);
  std::vector<TaskKey> keys{root};
  for (const Step& step : stepsFrom(root)) keys.push_back(step.after);
  if (const std::optional<Step> best = bestFirstPlay(root, checkpoint)) {
    for (const Step& reply : stepsFrom(best->after)) keys.push_back(reply.after);
  }
  std::string text =
      "# The top of the proof of " + game.name + "'s value, made by\n#   " + command +
      "\n"
      "# CELLS SIDE PLIES VALUE BEST, the value in lines for the side to move (=v exact, >=v or\n"
      "# <=v a bound), BEST the cells of the canonical board shown to keep it.\n";
  for (const TaskKey& key : keys) {
    if (const auto line = proofLineOf(key, checkpoint)) text += game_value::proofLineText(*line);
  }
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0) {
    std::fprintf(stderr, "bench_game_value: cannot write %s\n", path.c_str());
  }
}

struct ProofSettings {
  int threads;
  int leafPlays;
  int wholePlies;
  int tableBits;
  double seconds;
};

int proveGames(const std::vector<Game>& games, Checkpoint& checkpoint,
               const ProofSettings& settings, const std::string& proofPath) {
  if (checkpoint.version() == game_value::kExactOnlyVersion) {
    std::fprintf(stderr,
                 "bench_game_value: --prove keeps bounds, which a checkpoint of version 1 "
                 "cannot hold: give it a new checkpoint\n");
    return 2;
  }
  SearchTable table(settings.tableBits);
  std::printf("a table of %zu MiB shared by %d threads, the exact search from %d plays on\n",
              table.bytes() >> 20, settings.threads, settings.leafPlays);
  std::printf("%-15s %6s %7s %8s %16s %10s  %s\n", "game", "plays", "bounds", "value", "positions",
              "seconds", "");
  std::fflush(stdout);
  const Clock::time_point runStart = Clock::now();
  const auto timeIsUp = [&] {
    return settings.seconds > 0 &&
           std::chrono::duration<double>(Clock::now() - runStart).count() > settings.seconds;
  };
  for (const Game& game : games) {
    table.clear();
    const Clock::time_point start = Clock::now();
    Prover prover(checkpoint, table,
                  {settings.threads, settings.leafPlays, settings.wholePlies, timeIsUp});
    const std::optional<int> value = proveGame(prover, game, checkpoint);
    if (checkpoint.failed()) return 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (value) {
      std::printf("%-15s %6d %7llu %+8d %16llu %10.1f  %s\n", game.name.c_str(),
                  game.start.pliesLeft, static_cast<unsigned long long>(prover.bounds()), *value,
                  static_cast<unsigned long long>(prover.positions()), seconds,
                  "exact, for the side to move");
    } else {
      std::printf("%-15s %6d %7llu %8s %16llu %10.1f  %s\n", game.name.c_str(),
                  game.start.pliesLeft, static_cast<unsigned long long>(prover.bounds()), "?",
                  static_cast<unsigned long long>(prover.positions()), seconds,
                  "out of time: run again with the same checkpoint to go on");
    }
    if ((game.start.marks[0] | game.start.marks[1]) == 0) printProvenTop(game, checkpoint);
    if (!proofPath.empty()) {
      // The command that shows it again (the checkpoint's and the file's paths left out).
      const std::string command = "bench_game_value --prove --threads " +
                                  std::to_string(settings.threads) + " --leaf-plays " +
                                  std::to_string(settings.leafPlays) + " --whole-plies " +
                                  std::to_string(settings.wholePlies) + " --table-bits " +
                                  std::to_string(settings.tableBits) + " " + game.name;
      writeProofFile(proofPath, command, game, checkpoint);
    }
    std::fflush(stdout);
    if (!value) return 3;
  }
  return 0;
}

}  // namespace

// Solves every position of the checkpoint again with the exact search, with no bound and no
// shared table, and prints each whose value lies outside what the checkpoint says of it, or
// whose play does not reach the least it is said to: 0 when everything holds, 1 otherwise.
int verifyCheckpoint(const Checkpoint& checkpoint, int threads) {
  const game_value::SolvedPositions all = checkpoint.all();
  const std::vector<std::pair<TaskKey, Known>> entries(all.begin(), all.end());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> wrong{0};
  std::atomic<std::size_t> plays{0};
  std::mutex printing;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      GameSearch search(kTableBits);
      for (std::size_t j = next++; j < entries.size(); j = next++) {
        const auto& [key, known] = entries[j];
        const SearchPosition p = positionOfKey(key);
        const int value = search.solveLines(p);
        std::optional<int> reached;
        if (known.play != 0) {
          const SearchPosition after = afterPlay(p, known.play);
          reached = linesCompletedBy(p.marksOf(p.sideToMove), known.play) -
                    (after.pliesLeft > 0 ? search.solveLines(after) : 0);
          ++plays;
        }
        if (known.lower <= value && value <= known.upper && (!reached || *reached >= known.lower)) {
          continue;
        }
        ++wrong;
        const std::lock_guard<std::mutex> lock(printing);
        std::printf(
            "wrong: %s plays left %d: the checkpoint says %+d to %+d (play %d), the value is %+d",
            key.side == 0 ? "X" : "O", key.plies, known.lower, known.upper, known.play, value);
        if (reached) std::printf(", the play reaches %+d", *reached);
        std::printf(" (form %llx)\n", static_cast<unsigned long long>(key.form));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("verified %zu positions and %zu plays: %s\n", entries.size(), plays.load(),
              wrong == 0 ? "all hold" : (std::to_string(wrong.load()) + " do not").c_str());
  return wrong == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  std::string checkpointPath;
  int threads = 4;
  double seconds = 0;
  int split = 2;
  bool againstClassic = false;
  bool prove = false;
  bool verify = false;
  int leafPlays = 6;
  int wholePlies = 23;
  int tableBits = 27;
  std::string proofPath;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    // The option's whole number from `least` to `most`; refused otherwise.
    const auto wholeOption = [&argument](const char* value, int least, int most) {
      const auto number = game_value::wholeNumber<int>(value, least, most);
      if (!number) {
        refuseArgument(argument + " takes a number of " + std::to_string(least) + " to " +
                           std::to_string(most),
                       value);
      }
      return *number;
    };
    if (argument == "--checkpoint" && hasValue) {
      checkpointPath = argv[++i];
    } else if (argument == "--threads" && hasValue) {
      threads = wholeOption(argv[++i], 1, 256);
    } else if (argument == "--seconds" && hasValue) {
      const auto number = game_value::secondsOf(argv[++i]);
      if (!number) refuseArgument("--seconds takes a number of seconds", argv[i]);
      seconds = *number;
    } else if (argument == "--split" && hasValue) {
      split = wholeOption(argv[++i], 0, 4);
    } else if (argument == "--leaf-plays" && hasValue) {
      leafPlays = wholeOption(argv[++i], 0, kCellCount);
    } else if (argument == "--whole-plies" && hasValue) {
      wholePlies = wholeOption(argv[++i], 0, kCellCount);
    } else if (argument == "--table-bits" && hasValue) {
      tableBits = wholeOption(argv[++i], 10, 34);
    } else if (argument == "--proof-file" && hasValue) {
      proofPath = argv[++i];
    } else if (argument == "--prove") {
      prove = true;
    } else if (argument == "--verify") {
      verify = true;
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
                 "       bench_game_value --checkpoint FILE --prove [--threads T] [--seconds S] "
                 "[--leaf-plays L] [--whole-plies W] [--table-bits B] [--proof-file PROOF] "
                 "[GAME...]\n"
                 "       bench_game_value --checkpoint FILE --verify [--threads T]\n"
                 "       bench_game_value --against-classic limited:N ...\n");
    return 2;
  }
  if (names.empty()) {
    for (int n = 1; n <= 10; ++n) names.push_back("limited:" + std::to_string(n));
    for (int m = 14; m >= 0; m -= 2) names.push_back("fill-after:" + std::to_string(m));
  }

  if (verify) {
    // What is verified must be there: a checkpoint is not made for it.
    if (::access(checkpointPath.c_str(), F_OK) != 0) {
      std::fprintf(stderr, "bench_game_value: checkpoint %s: %s\n", checkpointPath.c_str(),
                   std::strerror(errno));
      return 2;
    }
    return verifyCheckpoint(Checkpoint(checkpointPath), threads);
  }
  const std::vector<Game> games = gamesOf(names);
  Checkpoint checkpoint(checkpointPath);
  std::printf("checkpoint %s: %zu positions solved before\n", checkpointPath.c_str(),
              checkpoint.size());
  if (prove) {
    return proveGames(games, checkpoint, {threads, leafPlays, wholePlies, tableBits, seconds},
                      proofPath);
  }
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
