#include "core/main_loop.h"

#include "core/game_loops.h"

namespace terno {

void setGameFunctionKeys(Console& console) {
  console.setFunctionKeyText(1, std::string(1, kHelpMenuKey));
  for (int key = 2; key <= 9; ++key) console.setFunctionKeyText(key, std::string(1, kEscapeKey));
  console.setFunctionKeyText(10, std::string(1, kHelpPagesKey));
}

void startUp(Game& game) {
  Console& console = game.console;
  game.settings = GameSettings::startValues(game.edition);
  game.state = GameState{};
  setGameFunctionKeys(console);
  game.state.cells.fill(kEmpty);

  // The computer's fallback moves depend on this seed, which recurs every minute.
  const std::string clock = console.timeOfDay();
  console.seedRandom(std::stoi(clock.substr(clock.size() - 2)));

  console.hideKeyLegend();
  console.clearScreen();
  if (game.edition == Edition::kText) console.setTextMode();
  console.setColor(15, 0, 0);

  if (game.edition == Edition::kGraphics) {
    game.menus.showTitleScreen();
  } else {
    game.menus.loadFirstHelpPage();
  }
  game.menus.runVariationsMenu();
  // The first game starts whatever the menus asked for.
  game.state.newGameRequested = 0;
  game.state.newMatchRequested = 0;

  game.screen.enterGameScreen();
  game.screen.drawIntro();
}

void chooseStarter(Game& game) {
  GameState& state = game.state;
  if (game.settings.opponentMode == kVersusPlayer) {
    // X starts the first game of a match, O the second, and so on, drawn games included.
    state.turn = static_cast<short>((state.gamesWonO + state.gamesWonX + state.catsGames + 1) % 2);
  } else {
    state.turn = kTurnX;
  }
}

void playGame(Game& game) {
  switch (game.settings.gameVariation) {
    case kVariationTimed:
      runTimedGame(game);
      break;
    case kVariationLimitedPlays:
      runLimitedPlaysGame(game);
      break;
    default:
      runFillCubeGame(game);
      break;
  }
}

void runMainLoop(Game& game) {
  GameState& state = game.state;
  for (;;) {
    chooseStarter(game);
    game.screen.drawGameScreen();
    playGame(game);
    if (!state.requestPending()) continue;
    // An abandoned game has no result: its counters are dropped with the board.
    if (state.newMatchRequested == 1) clearMatch(state);
    clearBoard(state);
    game.screen.clearGameScreen();
    state.newGameRequested = 0;
    state.newMatchRequested = 0;
  }
}

void openMenusFromGame(Game& game) {
  GameState& state = game.state;
  EditionScreen& screen = game.screen;

  screen.leaveGameScreen();
  const std::string& key = state.lastKey;
  if (key == std::string(1, kHelpMenuKey)) {
    game.menus.runHelpMenu();
  } else if (key == std::string(1, kHelpPagesKey)) {
    game.menus.showPagesOneAndTwo();
  } else {
    game.menus.runEscapeMenu();
  }
  screen.enterGameScreen();

  if (state.requestPending()) return;
  if (state.awaitingStart == 1) return;  // the prompt ends and a fresh game begins

  screen.drawGameScreen();
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (state.cells[cell] != kEmpty) screen.drawMark(cell, state.cells[cell]);
  }
  if (state.linesX > 0) screen.showLineCount(kTurnX, state.linesX);
  if (state.linesO > 0) screen.showLineCount(kTurnO, state.linesO);
  if (game.settings.gameVariation == kVariationTimed) {
    screen.showClockPanel(state.secondsLeftX, state.secondsLeftO);
  } else if (game.settings.gameVariation == kVariationLimitedPlays) {
    screen.showPlaysPanel(game.settings.playsPerPlayer - (state.moveNumber - 1) / 2);
  }
}

}  // namespace terno
