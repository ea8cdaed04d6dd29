#include "core/game_loops.h"

#include "menus/menu_conventions.h"

namespace terno {
namespace {

// Until the turns are played, a game shows its board and the program ends on a key.
void showBoardUntilKey(Game& game) {
  waitMenuKey(game.menus.context());
  game.console.clearScreen();
  game.console.exitToSystem();
}

}  // namespace

void runFillCubeGame(Game& game) { showBoardUntilKey(game); }
void runTimedGame(Game& game) { showBoardUntilKey(game); }
void runLimitedPlaysGame(Game& game) { showBoardUntilKey(game); }

}  // namespace terno
