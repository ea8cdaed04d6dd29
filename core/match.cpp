#include "console/fence.h"

#include "core/match.h"

#include "core/menus_from_game.h"
#include "model/game_keys.h"

namespace terno {

void playGameOverTune(RunContext& run) {
  EditionScreen& screen = run.screen;
  screen.clearPromptLines();
  run.sound.playGameOverTune([&screen](int k) { screen.showTuneCheck(k); });
}

GameResult decideResult(int linesX, int linesO) {
  if (linesO == linesX) return GameResult::kResultCats;
  return linesO > linesX ? GameResult::kResultO : GameResult::kResultX;
}

MenuResult finishGame(RunContext& run) {
  GameState& state = run.state;
  EditionScreen& screen = run.screen;

  const GameResult result = decideResult(state.linesX, state.linesO);
  switch (result) {
    case GameResult::kResultCats:
      screen.removeTurnHighlight();
      ++state.catsGames;
      screen.showCatsGames(state.catsGames);
      break;
    case GameResult::kResultO:
      if (state.turn == Side::X) screen.swapTurnHighlight();
      ++state.gamesWonO;
      screen.showGamesWon(Side::O, state.gamesWonO);
      break;
    case GameResult::kResultX:
      if (state.turn == Side::O) screen.swapTurnHighlight();
      ++state.gamesWonX;
      screen.showGamesWon(Side::X, state.gamesWonX);
      break;
  }
  screen.showGameResult(result);
  playGameOverTune(run);

  const short gamesToWin = run.settings.gamesToWin;
  if (state.gamesWonX == gamesToWin || state.gamesWonO == gamesToWin) {
    screen.showMatchResult(state.gamesWonO <= state.gamesWonX ? Side::X : Side::O);
    playGameOverTune(run);
    screen.showStartPrompt(true);
    clearMatch(state);
  } else {
    screen.showStartPrompt(false);
  }

  // The finished game stays on the screen; only the stored game is cleared.
  clearBoard(state);
  state.awaitingStart = 1;
  const MenuResult decided = waitForStart(run);
  state.awaitingStart = 0;
  screen.clearGameScreen();
  return decided;
}

namespace {

// A key at the prompt; a press of the pointer anywhere on the finished game is S.
std::string pollStartKey(RunContext& run) {
  const std::string key = run.console.pollKey();
  return key == game_key::kPointer ? std::string("S") : key;
}

}  // namespace

MenuResult waitForStart(RunContext& run) {
  // A key is answered as soon as it is read; the frame steps only when its whole phase has
  // passed, so that keys neither hurry nor hold it.
  bool phaseOver = true;
  for (;;) {
    const std::string key = pollStartKey(run);
    if (game_key::opensMenus(key)) return openMenusFromGame(run, key);
    if (key == "S" || key == "s") return MenuResult::kKeepPlaying;
    if (phaseOver) run.screen.animateResultFrame();
    phaseOver = run.console.emptyLoop(run.settings.speed, !phaseOver);
  }
}

}  // namespace terno
