#pragma once
// One game of each variation: fill the cube, timed, and limited plays. Each returns when the
// game is finished or as soon as a menu has raised a request flag.

#include "core/run_context.h"

namespace terno {

void runFillCubeGame(RunContext& run);
void runTimedGame(RunContext& run);
void runLimitedPlaysGame(RunContext& run);

}  // namespace terno
