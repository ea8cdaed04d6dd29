#pragma once
// Lines, result and match. Every play is scored on the lines through the cell just played; a
// game always runs to its end and the side with more lines wins it; the first side to win
// gamesToWin games takes the match. Then the prompt waits for S.

#include <array>
#include <vector>

#include "core/game.h"

namespace terno {

// The lines (1..49, in table order) that the mark in the cell completes on this board.
std::vector<int> linesCompletedAt(const std::array<short, kCellCount + 1>& cells, int cell);

GameResult decideResult(int linesX, int linesO);

// Presents every line the side's play at the cursor cell completed: highlight, count, cue and
// the pause, one line after another.
void scoreLines(Game& game, short side);
void presentCompletedLine(Game& game, int line, short side);

// The end of a game that was played out: result, counters, match, the cleared board and the
// prompt. Returns when the next game is asked for (S, or back from a menu opened at the prompt).
void finishGame(Game& game);
void waitForStart(Game& game);

}  // namespace terno
