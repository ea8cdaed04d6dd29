#include "core/line_scoring.h"

#include "core/main_loop.h"

namespace terno {
namespace {

// The pause that lets a completed line be seen, in delay units per unit of speed.
constexpr int kLinePausePerSpeed = 14;

}  // namespace

std::vector<int> linesCompletedAt(const std::array<short, kCellCount + 1>& cells, int cell) {
  std::vector<int> lines;
  const short mark = cells[cell];
  if (mark == kEmpty) return lines;
  for (int line = 1; line <= kLineCount; ++line) {
    const std::array<int, 3> lineCellsOfLine = lineCells(line);
    bool through = false;
    int held = 0;
    for (const int c : lineCellsOfLine) {
      if (c == cell) through = true;
      if (cells[c] == mark) ++held;
    }
    if (through && held == 3) lines.push_back(line);
  }
  return lines;
}

GameResult decideResult(int linesX, int linesO) {
  if (linesO == linesX) return GameResult::kResultCats;
  return linesO > linesX ? GameResult::kResultO : GameResult::kResultX;
}

void scoreLines(Game& game, short side) {
  // Only the mark just placed can complete a line, and it does so once, here.
  const GameState& state = game.state;
  const short mark = side == kTurnX ? kMarkX : kMarkO;
  if (state.cells[state.cursorCell] != mark) return;
  for (const int line : linesCompletedAt(state.cells, state.cursorCell)) {
    presentCompletedLine(game, line, side);
  }
}

void presentCompletedLine(Game& game, int line, short side) {
  GameState& state = game.state;
  EditionScreen& screen = game.screen;
  const std::array<int, 3> cells = lineCells(line);
  state.completedLine = {static_cast<short>(cells[0]), static_cast<short>(cells[1]),
                         static_cast<short>(cells[2])};
  screen.setLineHighlight(state.completedLine, true);
  short& count = side == kTurnX ? state.linesX : state.linesO;
  ++count;
  screen.showLineCount(side, count);
  game.sound.playLineCue(side);
  game.console.delayUnits(kLinePausePerSpeed * game.settings.speed);
  screen.setLineHighlight(state.completedLine, false);
  if (game.settings.soundOn == 0) screen.clearLineChecks();
}

void finishGame(Game& game) {
  GameState& state = game.state;
  EditionScreen& screen = game.screen;

  const GameResult result = decideResult(state.linesX, state.linesO);
  switch (result) {
    case GameResult::kResultCats:
      screen.removeTurnHighlight();
      ++state.catsGames;
      screen.showCatsGames(state.catsGames);
      break;
    case GameResult::kResultO:
      if (state.turn == kTurnX) screen.swapTurnHighlight();
      ++state.gamesWonO;
      screen.showGamesWon(kTurnO, state.gamesWonO);
      break;
    case GameResult::kResultX:
      if (state.turn == kTurnO) screen.swapTurnHighlight();
      ++state.gamesWonX;
      screen.showGamesWon(kTurnX, state.gamesWonX);
      break;
  }
  screen.showGameResult(result);
  game.sound.playGameOverTune();

  const short gamesToWin = game.settings.gamesToWin;
  if (state.gamesWonX == gamesToWin || state.gamesWonO == gamesToWin) {
    screen.showMatchResult(state.gamesWonO <= state.gamesWonX ? kTurnX : kTurnO);
    game.sound.playGameOverTune();
    screen.showStartPrompt(true);
    clearMatch(state);
  } else {
    screen.showStartPrompt(false);
  }

  // The finished game stays on the screen; only the stored game is cleared.
  clearBoard(state);
  state.awaitingStart = 1;
  waitForStart(game);
  state.awaitingStart = 0;
  screen.clearGameScreen();
}

void waitForStart(Game& game) {
  GameState& state = game.state;
  for (;;) {
    state.lastKey = game.console.pollKey();
    game.screen.animateResultFrame();
    game.console.emptyLoop(game.settings.speed);
    if (state.lastKey.empty()) continue;
    const std::string& key = state.lastKey;
    if (key.size() == 1 &&
        (key[0] == kEscapeKey || key[0] == kHelpMenuKey || key[0] == kHelpPagesKey)) {
      openMenusFromGame(game);
      return;
    }
    if (key == "S" || key == "s") return;
  }
}

}  // namespace terno
