/*
 * Plays the computer's turn: computerMove picks a cell, waits, walks the cursor there and writes
 * the O to screen and board. cursorWalk lists the steps without touching the run, and walkCursorTo
 * carries them out one by one. The mark goes wherever the cursor ended, so the walk must come
 * first.
 */
#include "console/fence.h"

#include "core/computer_opponent.h"

#include "core/computer_levels.h"
#include "core/strong_opponent.h"
#include "engine/classic_model.h"

namespace terno {
namespace {

constexpr int kPausePerSpeed = 7;

}  // namespace

int chooseComputerCell(const Board& cells, const std::function<double()>& randomUnit) {
  return classicCell(cells, Side::O, randomUnit);
}

std::vector<CursorDirection> cursorWalk(const CellPosition& from, int target) {
  const CellPosition to = splitCell(target);
  std::vector<CursorDirection> steps;
  const auto add = [&steps](int fromValue, int toValue, CursorDirection less,
                            CursorDirection more) {
    // Going from 3 to 1 adds less twice, and equal values add nothing.
    for (int v = fromValue; v != toValue; v += toValue < fromValue ? -1 : 1) {
      steps.push_back(toValue < fromValue ? less : more);
    }
  };
  add(from.plane, to.plane, CursorDirection::kPlaneUp, CursorDirection::kPlaneDown);
  add(from.row, to.row, CursorDirection::kRowUp, CursorDirection::kRowDown);
  add(from.column, to.column, CursorDirection::kColumnLeft, CursorDirection::kColumnRight);
  return steps;
}

void computerPause(RunContext& run) {
  run.console.delayUnits(kPausePerSpeed * run.settings.speed);
}

void walkCursorTo(RunContext& run, int target) {
  GameState& state = run.state;
  EditionScreen& screen = run.screen;
  const CellPosition from{state.cursorPlane, state.cursorRow, state.cursorColumn};
  computerPause(run);
  screen.hideCursor();
  for (const CursorDirection step : cursorWalk(from, target)) {
    screen.hideCursor();
    stepCursor(run, step);
    screen.showCursor();
    computerPause(run);
  }
  // When the cursor already stands on the target there are no steps, and this call undoes the
  // hiding above.
  screen.showCursor();
}

void computerMove(RunContext& run) {
  GameState& state = run.state;
  // Every level draws on the game's random numbers only as its own rule says; the classic one
  // exactly as it always did. The strong one is the run's own, which also gives the hints.
  const int cell = chooseLevelCell(run.options.computer, state.cells, Side::O,
                                   pliesLeftInGame(run.settings, state), levelSources(run));
  // With the pause that opens the walk, three pauses pass before the first step: 21 delay units at
  // speed 1.
  computerPause(run);
  computerPause(run);
  walkCursorTo(run, cell);
  run.screen.drawMark(state.cursorCell, kMarkO);
  // scoreLines reads the board at the cursor cell, so the mark must be stored before it runs.
  state.cells[state.cursorCell] = kMarkO;
  run.sound.playMarkCue(Side::O);
}

}  // namespace terno
