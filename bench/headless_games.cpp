// Prints how many complete games per second the game core plays on the headless host at
// speed 0, for each variation against the computer, with the signature of the games played
// (games, lines scored, checksum of every finished board), so that a change in play shows as
// a change in the figures. The scenario tests pin the signature of the default run.
//
//   bench_headless_games [GAMES] [--memory GAMES]
//
// GAMES: of each variation (2000 by default). --memory plays that many games of fill the cube
// in one session (20,000 by default) and prints how much the peak resident memory grew a game
// between the first tenth of them and the end.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "self_play.h"

namespace {

// The peak resident memory of this process so far, in KiB.
long peakResidentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void measureMemory(int games) {
  using namespace terno;
  long atTenth = -1;
  const int tenth = std::max(1, games / 10);
  self_play::playGames(kVariationFillCube, games, [&](int played) {
    if (played == tenth) atTenth = peakResidentKiB();
  });
  const long atEnd = peakResidentKiB();
  std::printf(
      "memory over %d games: peak %ld KiB after %d, %ld KiB at the end, %.1f bytes a game\n", games,
      atTenth, tenth, atEnd, 1024.0 * static_cast<double>(atEnd - atTenth) / (games - tenth));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace terno;
  int games = 2000;
  int memoryGames = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--memory") {
      memoryGames = i + 1 < argc ? std::max(10, std::atoi(argv[++i])) : 20000;
    } else {
      games = std::max(1, std::atoi(argv[i]));
    }
  }
  if (memoryGames > 0) {
    measureMemory(memoryGames);
    return 0;
  }
  struct Run {
    const char* name;
    short variation;
  };
  const Run runs[] = {{"fill the cube", kVariationFillCube},
                      {"timed", kVariationTimed},
                      {"limited plays", kVariationLimitedPlays}};
  std::printf("%-14s %8s %10s %12s  %s\n", "variation", "games", "lines", "games/s", "checksum");
  for (const Run& run : runs) {
    const auto start = std::chrono::steady_clock::now();
    const self_play::Signature s = self_play::playGames(run.variation, games);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-14s %8d %10ld %12.0f  %016llx\n", run.name, s.games, s.lines, s.games / seconds,
                static_cast<unsigned long long>(s.checksum));
  }
  return 0;
}
