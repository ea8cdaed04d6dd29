/*
 * Takes the player out of a running game into a menu and brings the game back. The game screen is
 * left before the menu runs and entered again before the decision is looked at. Only when the same
 * game goes on is the picture rebuilt, entirely from GameState and the settings.
 */
#include "console/fence.h"

#include "core/menus_from_game.h"

#include "model/game_keys.h"

namespace terno {

void setGameFunctionKeys(Console& console) {
  for (int key = 1; key <= game_key::kFunctionKeyCount; ++key) {
    console.setFunctionKeyText(key, std::string(game_key::functionKeyText(key)));
  }
}

MenuResult openMenusFromGame(RunContext& run, std::string_view key) {
  const GameState& state = run.state;
  EditionScreen& screen = run.screen;

  screen.leaveGameScreen();
  MenuResult decided = MenuResult::kKeepPlaying;
  if (key == game_key::kHelpMenu) {
    run.menus.runHelpMenu();
  } else if (key == game_key::kHelpPages) {
    run.menus.showPagesOneAndTwo();
  } else {
    decided = run.menus.runEscapeMenu();
  }
  if (decided == MenuResult::kQuit) run.console.exitToSystem();
  screen.enterGameScreen();

  if (decided != MenuResult::kKeepPlaying) return decided;
  if (state.awaitingStart == 1) return decided;  // the prompt ends and a fresh game begins

  screen.drawGameScreen();
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (state.cells[cell] != kEmpty) screen.drawMark(cell, state.cells[cell]);
  }
  if (state.linesX > 0) screen.showLineCount(Side::X, state.linesX);
  if (state.linesO > 0) screen.showLineCount(Side::O, state.linesO);
  if (run.settings.gameVariation == kVariationTimed) {
    screen.showClockPanel(state.secondsLeftX, state.secondsLeftO);
  } else if (run.settings.gameVariation == kVariationLimitedPlays) {
    // The division counts whole rounds already played. With 10 plays per player, moves 5 and 6
    // both give 10 - 2 = 8.
    screen.showPlaysPanel(run.settings.playsPerPlayer - (state.moveNumber - 1) / 2);
  }
  return decided;
}

}  // namespace terno
