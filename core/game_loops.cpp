#include "core/game_loops.h"

#include "menus/menu_conventions.h"

namespace terno {
namespace {

// Until the turns are played, a game shows its board and the program ends on Esc.
void showBoardUntilKey(Game& game) {
  while (waitMenuKey(game.menus.context()) != "\x1B") {
  }
  game.console.clearScreen();
  game.console.exitToSystem();
}

}  // namespace

void runFillCubeGame(Game& game) {
  showBoardUntilKey(game);
}
void runTimedGame(Game& game) {
  showBoardUntilKey(game);
}
void runLimitedPlaysGame(Game& game) {
  showBoardUntilKey(game);
}

}  // namespace terno
