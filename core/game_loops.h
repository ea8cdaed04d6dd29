#pragma once
// One game of each variation: fill the cube, timed, and limited plays. Each returns when the
// game is finished and the next one asked for, or as soon as the menus have asked for a new
// game or match, with what they asked for: kKeepPlaying when the game was played out.

#include "core/run_context.h"

namespace terno {

[[nodiscard]] MenuResult runFillCubeGame(RunContext& run);
[[nodiscard]] MenuResult runTimedGame(RunContext& run);
[[nodiscard]] MenuResult runLimitedPlaysGame(RunContext& run);

}  // namespace terno
