// Prints how many complete games per second the game core plays on the headless host at
// speed 0, for each variation against the computer, with the signature of the games played
// (games, lines scored, checksum of every finished board), so that a change in play shows as
// a change in the figures. The scenario tests pin the signature of the default run.
//
//   bench_headless_games [GAMES]     (default 2000 games of each variation)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "self_play.h"

int main(int argc, char** argv) {
  using namespace terno;
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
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
