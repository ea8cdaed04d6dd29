// Prints how the strong computer fares against the classic one, and how long it takes, over
// whole games on the headless host (speed 0), for every variation and both seatings:
//
//   - O the strong computer (the game's computer chosen as with --computer=strong), X the
//     classic computer's rules playing for X, with its own random draws;
//   - X the strong computer, O the game's classic computer.
//
//   bench_strong_computer [--games N] [--threads T] [--seed S] [--seat O|X] [--variation NAME]
//                         [--show-misses]
//   bench_strong_computer --signature
//   bench_strong_computer --speed [--rounds N]
//
// (1000 games of each, 4 threads, both seats, every variation; --show-misses prints the plays of
// every game the strong computer did not win.)
//
// For each it prints the strong side's wins, draws and losses, the mean line margin (strong
// lines less classic lines), and the median and slowest time of a strong move (from the
// person's last key to the next poll when O is strong: the search plus the drawing), and at
// the end the size of the strong computer's tables.
//
// --speed runs the strong computer's two searches (the look ahead and the weighing of the classic
// replies) on the signature's fixed positions N times (5) and prints the positions they looked
// at a second, and the time of a choice: with fresh tables for every choice, then with one set of
// tables kept from choice to choice (as the game keeps them). Then the same for the exact
// null-window searches that prove a value near the end, and the time of the strong computer's
// whole choice, proofs included.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/computer_games.h"
#include "bench/self_play.h"
#include "bench/strong_signature.h"
#include "core/computer_opponent.h"
#include "core/main_loop.h"
#include "core/strong_opponent.h"
#include "engine/strong_choice.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace {

using namespace terno;
using Clock = std::chrono::steady_clock;

using computer_games::kVariations;
using computer_games::Variation;

struct Tally {
  int games = 0;
  int wins = 0;
  int draws = 0;
  int losses = 0;
  long margin = 0;
  int disagreements = 0;  // results on the screen that the match counters do not confirm
  std::vector<double> moveMs;
  std::vector<std::string> misses;

  void add(const Tally& other) {
    games += other.games;
    wins += other.wins;
    draws += other.draws;
    losses += other.losses;
    margin += other.margin;
    disagreements += other.disagreements;
    moveMs.insert(moveMs.end(), other.moveMs.begin(), other.moveMs.end());
    misses.insert(misses.end(), other.misses.begin(), other.misses.end());
  }
};

int numberAt(const HeadlessHost& host, int row, int first, int last) {
  return std::atoi(host.textAt(row, first, last).c_str());
}

// The classic computer's rules for X: the same choice on the board with the marks swapped.
int classicCellForX(const Board& cells, std::mt19937& random) {
  Board swapped = cells;
  for (int c = 1; c <= kCellCount; ++c) {
    if (cells[c] == kMarkX) swapped[c] = kMarkO;
    if (cells[c] == kMarkO) swapped[c] = kMarkX;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  return chooseComputerCell(swapped, [&] { return unit(random); });
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Tally playGames(const Variation& variation, bool strongIsO, int games, unsigned seed) {
  HeadlessHost host;
  const std::unique_ptr<GameSession> made = computer_games::makeSession(
      host, variation, strongIsO ? ComputerLevel::kStrong : ComputerLevel::kClassic, seed);
  GameSession& session = *made;

  Tally tally;
  std::mt19937 random(seed);
  const GameState& state = session.state;
  int target = 0;
  bool atPrompt = false;
  int marksO = 0;
  std::string plays;
  Board last{};
  int wonX = 0;
  int wonO = 0;
  int cats = 0;
  Clock::time_point lastPoll = Clock::now();
  host.setKeySource([&]() -> std::optional<PcKey> {
    if (state.awaitingStart == 1) {
      if (!atPrompt) {
        atPrompt = true;
        ++tally.games;
        const int linesX = numberAt(host, 9, 13, 15);
        const int linesO = numberAt(host, 9, 18, 21);
        const int strong = strongIsO ? linesO : linesX;
        const int classic = strongIsO ? linesX : linesO;
        tally.margin += strong - classic;
        if (strong > classic) ++tally.wins;
        if (strong == classic) ++tally.draws;
        if (strong < classic) ++tally.losses;
        if (strong <= classic) {
          tally.misses.push_back(std::string(variation.name) + (strongIsO ? ", O" : ", X") +
                                 " strong, " + std::to_string(linesX) + "-" +
                                 std::to_string(linesO) + ":" + plays);
        }
        plays.clear();
        last = Board{};
        // The match counters say who won; a finished match has cleared them.
        const bool cleared = state.gamesWonX + state.gamesWonO + state.catsGames == 0;
        const int winner = cleared                  ? (linesX > linesO ? 1 : 2)
                           : state.gamesWonX > wonX ? 1
                           : state.gamesWonO > wonO ? 2
                           : state.catsGames > cats ? 0
                                                    : -1;
        if (winner != (linesX > linesO ? 1 : linesO > linesX ? 2 : 0)) ++tally.disagreements;
        wonX = state.gamesWonX;
        wonO = state.gamesWonO;
        cats = state.catsGames;
        if (tally.games == games) throw ScriptFinished{};
      }
      marksO = 0;
      target = 0;  // the next game's first play is chosen afresh
      return charKey('S');
    }
    atPrompt = false;
    // The plays since the last poll, in their order: X's (the target) before O's.
    if (target != 0 && state.cells[target] != last[target]) plays += " " + std::to_string(target);
    for (int c = 1; c <= kCellCount; ++c) {
      if (state.cells[c] != last[c] && c != target) plays += " " + std::to_string(c);
    }
    last = state.cells;
    int nowO = 0;
    for (int c = 1; c <= kCellCount; ++c) nowO += state.cells[c] == kMarkO;
    if (strongIsO && nowO > marksO) tally.moveMs.push_back(msSince(lastPoll));
    marksO = nowO;
    if (target == 0 || state.cells[target] != kEmpty) {
      if (strongIsO) {
        target = classicCellForX(state.cells, random);
      } else {
        const Clock::time_point start = Clock::now();
        // The run's strong computer, with its book and its kept tables, as the hint asks it.
        target = chooseStrongCell(session.context);
        tally.moveMs.push_back(msSince(start));
      }
    }
    lastPoll = Clock::now();
    return self_play::keyTowardsCell(state, target);
  });

  computer_games::playUntilFinished(session);
  return tally;
}

// The engine's searches, made afresh or kept from choice to choice.
struct Searches {
  GameSearch search{kStrongTableBits};
  ClassicReplySearch replies{kReplyTableBits};
};

// The two searches of a choice, as the strong computer makes them where it has no book and no
// proof: the look ahead, then the classic replies weighed among its equal plays, each with its
// budget. Returns the positions they looked at.
std::uint64_t searchChoice(Searches& searches, const SearchPosition& position) {
  searches.search.clearTable();
  searches.replies.clearTable();
  const SearchResult found = searches.search.bestPlay(
      position, SearchLimits{kStrongSearchBudget, kCellCount, kStrongNearMargin});
  std::uint64_t positions = found.positions;
  if (found.equalPlays.size() > 1) {
    positions +=
        searches.replies.bestPlay(position, found.equalPlays, replyBudgetAfter(found.effort))
            .positions;
  }
  return positions;
}

// One round over the positions: the positions looked at and the seconds it took.
template <typename Measure>
std::pair<std::uint64_t, double> timedRound(const std::vector<SearchPosition>& positions,
                                            Measure measure) {
  std::uint64_t looked = 0;
  const Clock::time_point start = Clock::now();
  for (const SearchPosition& position : positions) looked += measure(position);
  return {looked, msSince(start) / 1000.0};
}

// The best of `rounds` rounds, printed as positions a second and time a position.
template <typename Measure>
void printBestRound(const char* what, const std::vector<SearchPosition>& positions, int rounds,
                    Measure measure) {
  std::uint64_t looked = 0;
  double best = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto [count, seconds] = timedRound(positions, measure);
    looked = count;
    if (round == 0 || seconds < best) best = seconds;
  }
  std::printf(
      "strong computer speed (%s): %zu positions, %llu searched, best of %d rounds %.3f s: "
      "%.0f positions a second, %.2f ms a choice\n",
      what, positions.size(), static_cast<unsigned long long>(looked), rounds, best,
      static_cast<double>(looked) / best, 1000.0 * best / static_cast<double>(positions.size()));
}

// The engine's speed on the signature's positions, the best of `rounds` rounds: the two searches
// of a choice with fresh tables for every choice, then with one set of tables kept from choice to
// choice (as the game keeps them); then the exact null-window searches that prove a value, on
// the positions near enough the end; then the whole choice of the strong computer, proofs
// included (their positions are not counted, only the time).
int printSpeed(int rounds) {
  std::vector<SearchPosition> positions;
  std::vector<SearchPosition> nearEnd;
  for (const strong_signature::SignaturePosition& p : strong_signature::signaturePositions()) {
    positions.push_back(positionOfBoard(p.cells, p.turn, p.pliesLeft));
    if (positions.back().pliesLeft <= kStrongProofReach) nearEnd.push_back(positions.back());
  }
  printBestRound("fresh tables", positions, rounds, [](const SearchPosition& position) {
    Searches searches;
    return searchChoice(searches, position);
  });
  Searches kept;
  printBestRound("tables kept", positions, rounds,
                 [&](const SearchPosition& position) { return searchChoice(kept, position); });
  // Is the side to move sure of more than the other side?
  printBestRound("proofs", nearEnd, rounds, [&](const SearchPosition& position) {
    kept.search.clearTable();
    kept.search.solveLinesWithin(position, 0, 1, kStrongProofBudget);
    return kept.search.positionsSearched();
  });
  StrongComputer computer;
  const std::vector<strong_signature::SignaturePosition> boards =
      strong_signature::signaturePositions();
  double best = 0;
  for (int round = 0; round < rounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (const strong_signature::SignaturePosition& board : boards) {
      computer.choose(board.cells, board.turn, board.pliesLeft);
    }
    const double seconds = msSince(start) / 1000.0;
    if (round == 0 || seconds < best) best = seconds;
  }
  std::printf(
      "strong computer's whole choice, proofs included: best of %d rounds %.2f ms a choice\n",
      rounds, 1000.0 * best / static_cast<double>(boards.size()));
  return 0;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int games = 1000;
  int threads = 4;
  unsigned seed = 1;
  std::string onlySeat;
  std::string onlyVariation;
  bool showMisses = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (argument == "--signature") {
      const strong_signature::Signature signature = strong_signature::takeSignature();
      std::printf("strong computer signature: %d positions, %llu nodes, checksum %016llx\n",
                  signature.positions, static_cast<unsigned long long>(signature.nodes),
                  static_cast<unsigned long long>(signature.checksum));
      return 0;
    }
    if (argument == "--speed") {
      int rounds = 5;
      if (i + 2 < argc && std::strcmp(argv[i + 1], "--rounds") == 0) {
        rounds = std::max(1, std::atoi(argv[i + 2]));
      }
      return printSpeed(rounds);
    }
    if (argument == "--show-misses") {
      showMisses = true;
      continue;
    }
    if (argument == "--games") games = std::max(1, std::atoi(value));
    if (argument == "--threads") threads = std::max(1, std::atoi(value));
    if (argument == "--seed") seed = static_cast<unsigned>(std::atoi(value));
    if (argument == "--seat") onlySeat = value;
    if (argument == "--variation") onlyVariation = value;
    ++i;
  }

  // Each variation and seating is split into chunks of games with seeds of their own, shared
  // out among the threads.
  struct Job {
    int variation;
    bool strongIsO;
    int games;
    unsigned seed;
  };
  constexpr int kChunkGames = 50;
  std::vector<Job> jobs;
  for (int v = 0; v < static_cast<int>(std::size(kVariations)); ++v) {
    if (!onlyVariation.empty() && onlyVariation != kVariations[v].name) continue;
    for (const bool strongIsO : {true, false}) {
      if (!onlySeat.empty() && onlySeat != (strongIsO ? "O" : "X")) continue;
      for (int first = 0; first < games; first += kChunkGames) {
        const unsigned chunkSeed = seed * 1000003u + static_cast<unsigned>(jobs.size()) * 7919u;
        jobs.push_back({v, strongIsO, std::min(kChunkGames, games - first), chunkSeed});
      }
    }
  }
  std::vector<Tally> tallies(2 * std::size(kVariations));
  std::mutex merge;
  const Clock::time_point start = Clock::now();
  computer_games::runJobs(threads, jobs.size(), [&](std::size_t j) {
    const Job& job = jobs[j];
    const Tally tally = playGames(kVariations[job.variation], job.strongIsO, job.games, job.seed);
    const std::lock_guard<std::mutex> lock(merge);
    tallies[2 * job.variation + (job.strongIsO ? 0 : 1)].add(tally);
  });

  std::printf("%-14s %-8s %6s %6s %6s %6s %7s %8s %10s %11s\n", "variation", "strong", "games",
              "wins", "draws", "losses", "win %", "margin", "median ms", "slowest ms");
  for (int v = 0; v < static_cast<int>(std::size(kVariations)); ++v) {
    for (int seat = 0; seat < 2; ++seat) {
      const Tally& t = tallies[2 * v + seat];
      if (t.games == 0) continue;
      std::printf("%-14s %-8s %6d %6d %6d %6d %7.1f %8.2f %10.2f %11.2f%s\n", kVariations[v].name,
                  seat == 0 ? "O" : "X", t.games, t.wins, t.draws, t.losses,
                  100.0 * t.wins / std::max(1, t.games),
                  static_cast<double>(t.margin) / std::max(1, t.games), percentile(t.moveMs, 0.5),
                  percentile(t.moveMs, 1.0),
                  t.disagreements != 0 ? "  (results disagree with the counters!)" : "");
    }
  }
  // One line for tools/bench: the worst of the O seatings, and every strong move's time.
  double leastWinsO = 100.0;
  int lossesO = 0;
  std::vector<double> allMs;
  for (std::size_t k = 0; k < tallies.size(); ++k) {
    const Tally& t = tallies[k];
    allMs.insert(allMs.end(), t.moveMs.begin(), t.moveMs.end());
    if (k % 2 != 0 || t.games == 0) continue;
    leastWinsO = std::min(leastWinsO, 100.0 * t.wins / t.games);
    lossesO += t.losses;
  }
  std::printf(
      "\nsummary: strong O wins %.1f %% or more in every variation, loses %d; "
      "moves median %.2f ms, slowest %.2f ms\n",
      leastWinsO, lossesO, percentile(allMs, 0.5), percentile(allMs, 1.0));
  if (showMisses) {
    for (const Tally& t : tallies) {
      for (const std::string& miss : t.misses) std::printf("%s\n", miss.c_str());
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "\nstrong computer: one a batch, with the book, its tables of %zu KiB (search) and %zu KiB "
      "(classic replies) kept from move to move; budgets of %llu and at least %llu estimates, "
      "%llu a move together, and %llu for the proofs within %d plays of the end\n",
      GameSearch(kStrongTableBits).tableBytes() / 1024,
      ClassicReplySearch(kReplyTableBits).tableBytes() / 1024,
      static_cast<unsigned long long>(kStrongSearchBudget),
      static_cast<unsigned long long>(kReplySearchBudget),
      static_cast<unsigned long long>(kStrongMoveBudget),
      static_cast<unsigned long long>(kStrongProofBudget), kStrongProofReach);
  std::printf("%d threads, %.1f s; peak memory of the benchmark %ld KiB\n", threads,
              msSince(start) / 1000.0, usage.ru_maxrss);
  return 0;
}
