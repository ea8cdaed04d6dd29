#pragma once
// The result and the match. A game always runs to its end and the side with more lines wins
// it; the first side to win gamesToWin games takes the match. Then the prompt waits for S.

#include "core/run_context.h"

namespace terno {

GameResult decideResult(int linesX, int linesO);

// The game-over tune, its check marks standing where the prompt lines were.
void playGameOverTune(RunContext& run);

// The end of a game that was played out: result, counters, match, the cleared board and the
// prompt. Returns when the next game is asked for (S, or back from a menu opened at the prompt),
// with what the menus asked for (kKeepPlaying after S).
[[nodiscard]] MenuResult finishGame(RunContext& run);
[[nodiscard]] MenuResult waitForStart(RunContext& run);

}  // namespace terno
