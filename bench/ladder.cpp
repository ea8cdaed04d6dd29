// Prints how each level of the computer fares against the one below it: easy against classic,
// classic against good, good against strong, in every variation, over whole games on the
// headless host (speed 0) with the sides alternating: in half the games the upper level is the
// game's computer (O, as with --computer=LEVEL, drawing the game's random numbers) and the
// lower one plays X through the keys, with random numbers of its own; in the other half the
// other way round.
//
//   bench_ladder [--games N] [--threads T] [--seed S] [--step LOWER-UPPER] [--variation NAME]
//
// (1000 games a step and variation, 8 threads.) The goal: the upper level wins at least 65 %
// and at most 90 % of the decided games of every row. Figures only, never asserted.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/computer_games.h"
#include "bench/self_play.h"
#include "core/computer_levels.h"
#include "core/strong_opponent.h"

namespace {

using namespace terno;

using computer_games::kVariations;
using computer_games::Variation;

struct Step {
  const char* name;
  ComputerLevel lower;
  ComputerLevel upper;
};

constexpr Step kSteps[] = {
    {"easy-classic", ComputerLevel::kEasy, ComputerLevel::kClassic},
    {"classic-good", ComputerLevel::kClassic, ComputerLevel::kGood},
    {"good-strong", ComputerLevel::kGood, ComputerLevel::kStrong},
};

struct Tally {
  int games = 0;
  int upperWins = 0;
  int lowerWins = 0;
  int upperWinsAsX = 0;
  int lowerWinsAsX = 0;

  void add(const Tally& other) {
    games += other.games;
    upperWins += other.upperWins;
    lowerWins += other.lowerWins;
    upperWinsAsX += other.upperWinsAsX;
    lowerWinsAsX += other.lowerWinsAsX;
  }
};

// `games` games of the variation, the game's computer at levelO, X played at levelX.
Tally playGames(const Variation& variation, ComputerLevel levelO, ComputerLevel levelX,
                bool upperIsO, int games, unsigned seed) {
  HeadlessHost host;
  const std::unique_ptr<GameSession> made =
      computer_games::makeSession(host, variation, levelO, seed);
  GameSession& session = *made;

  Tally tally;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const GameState& state = session.state;
  // X's level draws numbers of its own; a strong X is the run's strong computer, with the
  // book, as the hint is (no step sets strong against strong).
  const LevelSources sourcesX{
      [&] { return unit(random); },
      [&]() -> StrongComputer& { return runStrongComputer(session.context); }};
  int target = 0;
  bool atPrompt = false;
  host.setKeySource([&]() -> std::optional<PcKey> {
    if (state.awaitingStart == 1) {
      if (!atPrompt) {
        atPrompt = true;
        ++tally.games;
        const int linesX = self_play::numberAt(host, 9, 13, 15);
        const int linesO = self_play::numberAt(host, 9, 18, 21);
        const int upper = upperIsO ? linesO : linesX;
        const int lower = upperIsO ? linesX : linesO;
        if (upper > lower) {
          ++tally.upperWins;
          if (!upperIsO) ++tally.upperWinsAsX;
        }
        if (lower > upper) {
          ++tally.lowerWins;
          if (upperIsO) ++tally.lowerWinsAsX;
        }
        if (tally.games == games) throw ScriptFinished{};
      }
      target = 0;
      return charKey('S');
    }
    atPrompt = false;
    if (target == 0 || state.cells[target] != kEmpty) {
      target = chooseLevelCell(levelX, state.cells, Side::X,
                               pliesLeftInGame(session.settings, state), sourcesX);
    }
    return self_play::keyTowardsCell(state, target);
  });

  computer_games::playUntilFinished(session);
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  int games = 1000;
  int threads = 8;
  unsigned seed = 1;
  std::string onlyStep;
  std::string onlyVariation;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string argument = argv[i];
    const char* value = argv[i + 1];
    if (argument == "--games") games = std::max(2, std::atoi(value));
    if (argument == "--threads") threads = std::max(1, std::atoi(value));
    if (argument == "--seed") seed = static_cast<unsigned>(std::atoi(value));
    if (argument == "--step") onlyStep = value;
    if (argument == "--variation") onlyVariation = value;
  }

  // Every step, variation and seating in chunks of games with seeds of their own, shared out
  // among the threads.
  struct Job {
    int row;  // step x variation
    bool upperIsO;
    int games;
    unsigned seed;
  };
  constexpr int kChunkGames = 25;
  constexpr int kVariationCount = static_cast<int>(std::size(kVariations));
  std::vector<Job> jobs;
  for (int s = 0; s < static_cast<int>(std::size(kSteps)); ++s) {
    if (!onlyStep.empty() && onlyStep != kSteps[s].name) continue;
    for (int v = 0; v < kVariationCount; ++v) {
      if (!onlyVariation.empty() && onlyVariation != kVariations[v].name) continue;
      for (const bool upperIsO : {true, false}) {
        const int seatGames = upperIsO ? games / 2 : games - games / 2;
        for (int first = 0; first < seatGames; first += kChunkGames) {
          const unsigned chunkSeed = seed * 1000003u + static_cast<unsigned>(jobs.size()) * 7919u;
          jobs.push_back({s * kVariationCount + v, upperIsO,
                          std::min(kChunkGames, seatGames - first), chunkSeed});
        }
      }
    }
  }
  // The slow steps first, so that no thread is left with one at the end.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    return kSteps[a.row / kVariationCount].upper > kSteps[b.row / kVariationCount].upper;
  });
  std::vector<Tally> tallies(std::size(kSteps) * kVariationCount);
  std::mutex merge;
  const auto start = std::chrono::steady_clock::now();
  computer_games::runJobs(threads, jobs.size(), [&](std::size_t j) {
    const Job& job = jobs[j];
    const Step& step = kSteps[job.row / kVariationCount];
    const Tally tally =
        playGames(kVariations[job.row % kVariationCount], job.upperIsO ? step.upper : step.lower,
                  job.upperIsO ? step.lower : step.upper, job.upperIsO, job.games, job.seed);
    const std::lock_guard<std::mutex> lock(merge);
    tallies[job.row].add(tally);
  });

  std::printf(
      "| Upper - lower | Variation | Games | Upper wins (as X) | Lower wins (as X) | Drawn | "
      "Upper, of the decided |\n|---|---|---|---|---|---|---|\n");
  int inGoal = 0;
  int rows = 0;
  for (std::size_t r = 0; r < tallies.size(); ++r) {
    const Tally& t = tallies[r];
    if (t.games == 0) continue;
    const Step& step = kSteps[r / kVariationCount];
    const int decided = t.upperWins + t.lowerWins;
    const double share = 100.0 * t.upperWins / std::max(1, decided);
    const bool goal = decided > 0 && share >= 65.0 && share <= 90.0;
    inGoal += goal;
    ++rows;
    std::string pair = step.name;
    const std::size_t dash = pair.find('-');
    pair = pair.substr(dash + 1) + " - " + pair.substr(0, dash);
    std::printf("| %s | %s | %d | %d (%d) | %d (%d) | %d | %.1f %%%s |\n", pair.c_str(),
                kVariations[r % kVariationCount].name, t.games, t.upperWins, t.upperWinsAsX,
                t.lowerWins, t.lowerWinsAsX, t.games - decided, share, goal ? "" : " (outside)");
  }
  std::printf("\n%d of %d rows within 65-90 %%; %d threads, %.1f s\n", inGoal, rows, threads,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
