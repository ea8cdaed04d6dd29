#include "core/game_loops.h"

#include "core/computer_opponent.h"
#include "core/line_scoring.h"
#include "core/player_move.h"

namespace terno {
namespace {

bool versusPlayer(const Game& game) {
  return game.settings.opponentMode == kVersusPlayer;
}

void toggleTurn(GameState& state) {
  state.turn = state.turn == kTurnX ? kTurnO : kTurnX;
}

void announceStarter(Game& game) {
  game.screen.showStatus(game.state.turn == kTurnX ? "X STARTS" : "O STARTS", "  GAME  ");
}

void announceTurn(Game& game) {
  game.screen.showStatus(game.state.turn == kTurnX ? "X'S TURN" : "O'S TURN", std::nullopt);
}

// A person's turn. The highlight moves on only after the play and its lines, so that during
// the line presentation it still marks the side that played.
void takePersonTurn(Game& game, short side) {
  GameState& state = game.state;
  playerMove(game);
  if (state.requestPending()) return;
  if (game.settings.gameVariation == kVariationTimed &&
      (state.moveTimedOut == 1 || state.gameTimeExpired == 1)) {
    return;  // no mark was placed
  }
  scoreLines(game, side);
  game.screen.swapTurnHighlight();
}

void takeTurn(Game& game) {
  if (game.state.turn == kTurnX || versusPlayer(game)) {
    takePersonTurn(game, game.state.turn);
    return;
  }
  computerMove(game);
  scoreLines(game, kTurnO);
  game.screen.swapTurnHighlight();
}

// After 26 plays one cell is left; it goes to the side to move, which is the side that
// started, and the cursor walks there to show it.
void playLastCell(Game& game) {
  GameState& state = game.state;
  int cell = 1;
  while (cell < kCellCount && state.cells[cell] != kEmpty) ++cell;
  const short mark = state.turn == kTurnX ? kMarkX : kMarkO;
  state.cells[cell] = mark;
  walkCursorTo(game, cell);
  game.screen.drawMark(state.cursorCell, mark);
  game.sound.playMarkCue(state.turn);
  scoreLines(game, state.turn);
  toggleTurn(state);
  game.screen.swapTurnHighlight();
}

}  // namespace

void runFillCubeGame(Game& game) {
  GameState& state = game.state;
  constexpr short kPlaysBeforeLast = kCellCount - 1;
  state.moveNumber = 1;
  announceStarter(game);
  for (;;) {
    takeTurn(game);
    if (state.requestPending()) return;
    toggleTurn(state);
    if (versusPlayer(game) && state.moveNumber != kPlaysBeforeLast) announceTurn(game);
    ++state.moveNumber;
    if (state.moveNumber > kPlaysBeforeLast) break;
  }
  playLastCell(game);
  finishGame(game);
}

void runTimedGame(Game& game) {
  GameState& state = game.state;
  const GameSettings& settings = game.settings;
  state.secondsLeftX = settings.gameSeconds;
  state.secondsLeftO = settings.gameSeconds;
  state.moveTimedOut = 0;
  state.gameTimeExpired = 0;
  game.screen.showClockPanel(state.secondsLeftX, state.secondsLeftO);
  state.moveNumber = 1;
  announceStarter(game);
  for (;;) {
    state.moveSecondsLeft = settings.moveSeconds;
    takeTurn(game);
    // A message no key removed, as when the move ran out of time.
    if (state.statusShown == 1) game.screen.clearStatus();
    if (state.requestPending()) return;
    if (state.gameTimeExpired == 1) {
      game.screen.showTimeExpired();
      game.screen.clearClockPanel();
      finishGame(game);
      state.gameTimeExpired = 0;
      return;
    }
    if (state.moveTimedOut == 0) {
      ++state.moveNumber;
    } else {
      // A forfeited turn places nothing and passes the move.
      game.screen.swapTurnHighlight();
      state.moveTimedOut = 0;
    }
    toggleTurn(state);
    if (versusPlayer(game) && state.moveNumber != kCellCount + 1) announceTurn(game);
    if (state.moveNumber > kCellCount) break;
  }
  game.screen.clearClockPanel();
  finishGame(game);
}

void runLimitedPlaysGame(Game& game) {
  GameState& state = game.state;
  const short plays = game.settings.playsPerPlayer;
  game.screen.showPlaysPanel(plays);
  state.moveNumber = 1;
  announceStarter(game);
  for (;;) {
    takeTurn(game);
    if (state.requestPending()) return;
    toggleTurn(state);
    if (versusPlayer(game) && state.moveNumber != 2 * plays) announceTurn(game);
    ++state.moveNumber;
    // The count drops by one after each pair of plays.
    game.screen.showPlaysLeft(plays - (state.moveNumber - 1) / 2);
    if (state.moveNumber > 2 * plays) break;
  }
  game.screen.clearPlaysPanel();
  finishGame(game);
}

}  // namespace terno
