#pragma once
// One game of each variation: fill the cube, timed, and limited plays. Each returns when the
// game is finished or as soon as a menu has raised a request flag.

#include "core/game.h"

namespace terno {

void runFillCubeGame(Game& game);
void runTimedGame(Game& game);
void runLimitedPlaysGame(Game& game);

}  // namespace terno
