/*
 * Supplies the edition's start settings and resets game and match separately, so clearing the
 * board keeps the match score.
 */
#include "console/fence.h"

#include "model/game_state.h"

namespace terno {

GameSettings GameSettings::startValues(Edition edition) {
  GameSettings settings;
  settings.speed = edition == Edition::kGraphics ? 40 : 50;
  return settings;
}

void clearBoard(GameState& state) {
  state.cells.fill(kEmpty);
  state.linesX = 0;
  state.linesO = 0;
  // Number and coordinates name the same cell: 18 + 6 + 2 - 12 = 14.
  state.cursorCell = kCentreCell;
  state.cursorPlane = 2;
  state.cursorRow = 2;
  state.cursorColumn = 2;
}

void clearMatch(GameState& state) {
  state.gamesWonX = 0;
  state.gamesWonO = 0;
  state.catsGames = 0;
}

}  // namespace terno
