#pragma once
// Self-play on the headless host: complete games of one variation against the computer at
// speed 0, with a signature of what was played (games, lines scored, and a checksum of every
// finished board as the screen shows it). The same seeds give the same games on every machine,
// so the signature is fixed: the headless-games benchmark prints it and a scenario test pins it.
//
// X is played by a fixed-seed player that takes a random empty cell each move; the computer
// plays O. The screen is the text edition's, drawn as in play.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "core/main_loop.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace terno::self_play {

struct Signature {
  int games = 0;
  long lines = 0;
  std::uint64_t checksum = 1469598103934665603ULL;  // FNV-1a over the finished screens

  friend bool operator==(const Signature&, const Signature&) = default;
};

inline int numberAt(const HeadlessHost& host, int row, int first, int last) {
  return std::atoi(host.textAt(row, first, last).c_str());
}

// The key a player at the keyboard types next to bring the cursor to `target` and place the
// mark there: a step along the plane, the row, then the column, and Enter once it stands on it.
inline PcKey keyTowardsCell(const GameState& state, int target) {
  const CellPosition to = splitCell(target);
  if (to.plane != state.cursorPlane) return charKey(to.plane < state.cursorPlane ? '9' : '3');
  if (to.row != state.cursorRow) return charKey(to.row < state.cursorRow ? '8' : '2');
  if (to.column != state.cursorColumn) return charKey(to.column < state.cursorColumn ? '4' : '6');
  return kEnterKey;
}

// Plays `games` games of the variation and returns their signature; afterGame, when given, is
// called at the end of each game with the number played so far.
inline Signature playGames(short variation, int games,
                           const std::function<void(int)>& afterGame = {}) {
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

  Signature signature;
  std::mt19937 random(2024);
  int target = 0;
  bool atPrompt = false;
  const GameState& state = session.state;
  host.setKeySource([&]() -> std::optional<PcKey> {
    if (state.awaitingStart == 1) {
      if (!atPrompt) {
        atPrompt = true;
        ++signature.games;
        // The finished game still stands on the screen: its line counts and its board.
        signature.lines += numberAt(host, 9, 13, 15) + numberAt(host, 9, 18, 21);
        for (int row = 1; row <= kScreenRows; ++row) {
          for (int column = 1; column <= kScreenColumns; ++column) {
            signature.checksum =
                (signature.checksum ^ host.cellAt(row, column).character) * 1099511628211ULL;
          }
        }
        if (afterGame) afterGame(signature.games);
        if (signature.games == games) throw ScriptFinished{};
      }
      return charKey('S');
    }
    atPrompt = false;
    if (target == 0 || state.cells[target] != kEmpty) {
      // The engine's output is fixed by the standard; a library's distributions are not.
      do target = 1 + static_cast<int>(random() % kCellCount);
      while (state.cells[target] != kEmpty);
    }
    return keyTowardsCell(state, target);
  });

  try {
    session.screen->enterGameScreen();
    runMainLoop(session.context);
  } catch (const ScriptFinished&) {
  }
  return signature;
}

}  // namespace terno::self_play
