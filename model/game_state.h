#pragma once
// The two records every part of the game shares: the settings chosen in the menus and the
// state of the match, the game, the turn, the clocks and the cursor. What the menus decide
// comes back to the game as their results, and what the screens show they keep themselves;
// neither is left here.
// Exactly one of each exists for the run; main() creates them and passes them by reference.

#include <array>
#include <string>

#include "model/cube.h"

namespace terno {

// Who plays O.
inline constexpr short kVersusComputer = 0;
inline constexpr short kVersusPlayer = 1;

// How a game ends.
inline constexpr short kVariationFillCube = 1;
inline constexpr short kVariationTimed = 2;
inline constexpr short kVariationLimitedPlays = 3;

enum class GameResult { kResultCats, kResultX, kResultO };

// The two programs that play the game; they differ in a few places (colours, the start speed,
// the title screen, the graphics page).
enum class Edition { kText, kGraphics };

struct GameSettings {
  short opponentMode = kVersusComputer;
  short gameVariation = kVariationFillCube;
  short gameSeconds = 180;
  short moveSeconds = 7;
  short playsPerPlayer = 10;
  short gamesToWin = 5;
  short soundOn = 1;
  short speed = 50;

  static GameSettings startValues(Edition edition);
};

struct GameState {
  // The match.
  short gamesWonX = 0;
  short gamesWonO = 0;
  short catsGames = 0;

  // The game. cells[0] is unused so that cells are indexed by their numbers 1..27.
  std::array<short, kCellCount + 1> cells{};
  short linesX = 0;
  short linesO = 0;
  std::array<short, 3> completedLine{};
  short cursorPlane = 2;
  short cursorRow = 2;
  short cursorColumn = 2;
  short cursorCell = kCentreCell;

  // Turn and clocks.
  Side turn = Side::X;
  short moveNumber = 0;
  short secondsLeftX = 30;
  short secondsLeftO = 30;
  short moveSecondsLeft = 7;
  short gameTimeExpired = 0;
  short moveTimedOut = 0;
  std::string lastClockText;

  // 1 while the end-of-game prompt waits for the next game to be asked for.
  short awaitingStart = 0;
};

// Empties the board, zeroes both line counts and puts the cursor back on the centre cell.
void clearBoard(GameState& state);

// Zeroes the three match counters.
void clearMatch(GameState& state);

}  // namespace terno
