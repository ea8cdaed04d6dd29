// Prints how many complete games per second the game core plays on the headless host at
// speed 0, for each variation against the computer, with the lines scored and a checksum of
// every finished board, so that a change in play shows as a change in the figures.
//
//   bench_headless_games [GAMES]     (default 2000 games of each variation)
//
// X is played by a fixed-seed player that takes a random empty cell each move; the computer
// plays O. The screen is the text edition's, drawn as in play.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/main_loop.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace {

using namespace terno;

struct Figures {
  int games = 0;
  long lines = 0;
  std::uint64_t checksum = 1469598103934665603ULL;
  double seconds = 0;
};

int numberAt(const HeadlessHost& host, int row, int first, int last) {
  return std::atoi(host.textAt(row, first, last).c_str());
}

Figures playGames(short variation, int games) {
  HeadlessHost host;
  GameSession session(Edition::kText, host,
                      [](Console& console, const GameSettings& settings,
                         GameState& state) -> std::unique_ptr<EditionScreen> {
                        return std::make_unique<TextEditionScreen>(console, settings, state);
                      },
                      {});
  session.settings.gameVariation = variation;
  session.settings.speed = 0;
  session.settings.gameSeconds = 45;
  session.settings.moveSeconds = 5;
  session.settings.playsPerPlayer = 10;
  session.console.seedRandom(17);
  host.setVirtualTimeLimit(std::chrono::hours(24 * 365));

  Figures figures;
  std::mt19937 random(2024);
  int target = 0;
  bool atPrompt = false;
  const GameState& state = session.state;
  host.setKeySource([&]() -> std::optional<PcKey> {
    if (state.awaitingStart == 1) {
      if (!atPrompt) {
        atPrompt = true;
        ++figures.games;
        // The finished game still stands on the screen: its line counts and its board.
        figures.lines += numberAt(host, 9, 13, 15) + numberAt(host, 9, 18, 21);
        for (int row = 1; row <= kScreenRows; ++row) {
          for (int column = 1; column <= kScreenColumns; ++column) {
            figures.checksum =
                (figures.checksum ^ host.cellAt(row, column).character) * 1099511628211ULL;
          }
        }
        if (figures.games == games) throw ScriptFinished{};
      }
      return charKey('S');
    }
    atPrompt = false;
    if (target == 0 || state.cells[target] != kEmpty) {
      std::uniform_int_distribution<int> pick(1, kCellCount);
      do target = pick(random);
      while (state.cells[target] != kEmpty);
    }
    const CellPosition to = splitCell(target);
    if (to.plane != state.cursorPlane) return charKey(to.plane < state.cursorPlane ? '9' : '3');
    if (to.row != state.cursorRow) return charKey(to.row < state.cursorRow ? '8' : '2');
    if (to.column != state.cursorColumn) return charKey(to.column < state.cursorColumn ? '4' : '6');
    return kEnterKey;
  });

  const auto start = std::chrono::steady_clock::now();
  try {
    session.screen->enterGameScreen();
    runMainLoop(session.context);
  } catch (const ScriptFinished&) {
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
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
    const Figures f = playGames(run.variation, games);
    std::printf("%-14s %8d %10ld %12.0f  %016llx\n", run.name, f.games, f.lines,
                f.games / f.seconds, static_cast<unsigned long long>(f.checksum));
  }
  return 0;
}
