#include "console/fence.h"

#include "core/game_loops.h"

#include "core/computer_opponent.h"
#include "core/line_scoring.h"
#include "core/match.h"
#include "core/player_move.h"

namespace terno {
namespace {

bool versusPlayer(const RunContext& run) {
  return run.settings.opponentMode == kVersusPlayer;
}

void toggleTurn(GameState& state) {
  state.turn = opponentOf(state.turn);
}

void announceStarter(RunContext& run) {
  run.screen.showStatus(run.state.turn == Side::X ? "X STARTS" : "O STARTS", "  GAME  ");
}

void announceTurn(RunContext& run) {
  run.screen.showStatus(run.state.turn == Side::X ? "X'S TURN" : "O'S TURN", std::nullopt);
}

// A person's turn. The highlight moves on only after the play and its lines, so that during
// the line presentation it still marks the side that played.
MenuResult takePersonTurn(RunContext& run, Side side) {
  GameState& state = run.state;
  const MenuResult decided = playerMove(run);
  if (decided != MenuResult::kKeepPlaying) return decided;
  if (run.settings.gameVariation == kVariationTimed &&
      (state.moveTimedOut == 1 || state.gameTimeExpired == 1)) {
    return decided;  // no mark was placed
  }
  scoreLines(run, side);
  run.screen.swapTurnHighlight();
  return decided;
}

// One turn of either side; what the menus asked for during it, if a person's.
[[nodiscard]] MenuResult takeTurn(RunContext& run) {
  if (run.state.turn == Side::X || versusPlayer(run)) return takePersonTurn(run, run.state.turn);
  computerMove(run);
  scoreLines(run, Side::O);
  run.screen.swapTurnHighlight();
  return MenuResult::kKeepPlaying;
}

// After 26 plays one cell is left; it goes to the side to move, which is the side that
// started, and the cursor walks there to show it.
void playLastCell(RunContext& run) {
  GameState& state = run.state;
  int cell = 1;
  while (cell < kCellCount && state.cells[cell] != kEmpty) ++cell;
  const short mark = markOf(state.turn);
  state.cells[cell] = mark;
  walkCursorTo(run, cell);
  run.screen.drawMark(state.cursorCell, mark);
  run.sound.playMarkCue(state.turn);
  scoreLines(run, state.turn);
  toggleTurn(state);
  run.screen.swapTurnHighlight();
}

}  // namespace

MenuResult runFillCubeGame(RunContext& run) {
  GameState& state = run.state;
  constexpr short kPlaysBeforeLast = kCellCount - 1;
  state.moveNumber = 1;
  announceStarter(run);
  for (;;) {
    if (const MenuResult decided = takeTurn(run); decided != MenuResult::kKeepPlaying) {
      return decided;
    }
    toggleTurn(state);
    if (versusPlayer(run) && state.moveNumber != kPlaysBeforeLast) announceTurn(run);
    ++state.moveNumber;
    if (state.moveNumber > kPlaysBeforeLast) break;
  }
  playLastCell(run);
  return finishGame(run);
}

MenuResult runTimedGame(RunContext& run) {
  GameState& state = run.state;
  const GameSettings& settings = run.settings;
  state.secondsLeftX = settings.gameSeconds;
  state.secondsLeftO = settings.gameSeconds;
  state.moveTimedOut = 0;
  state.gameTimeExpired = 0;
  run.screen.showClockPanel(state.secondsLeftX, state.secondsLeftO);
  state.moveNumber = 1;
  announceStarter(run);
  for (;;) {
    state.moveSecondsLeft = settings.moveSeconds;
    const MenuResult decided = takeTurn(run);
    // A message no key removed, as when the move ran out of time.
    if (run.screen.statusShown()) run.screen.clearStatus();
    if (decided != MenuResult::kKeepPlaying) return decided;
    if (state.gameTimeExpired == 1) {
      run.screen.showTimeExpired();
      run.screen.clearClockPanel();
      const MenuResult next = finishGame(run);
      state.gameTimeExpired = 0;
      return next;
    }
    if (state.moveTimedOut == 0) {
      ++state.moveNumber;
    } else {
      // A forfeited turn places nothing and passes the move.
      run.screen.swapTurnHighlight();
      state.moveTimedOut = 0;
    }
    toggleTurn(state);
    if (versusPlayer(run) && state.moveNumber != kCellCount + 1) announceTurn(run);
    if (state.moveNumber > kCellCount) break;
  }
  run.screen.clearClockPanel();
  return finishGame(run);
}

MenuResult runLimitedPlaysGame(RunContext& run) {
  GameState& state = run.state;
  const short plays = run.settings.playsPerPlayer;
  run.screen.showPlaysPanel(plays);
  state.moveNumber = 1;
  announceStarter(run);
  for (;;) {
    if (const MenuResult decided = takeTurn(run); decided != MenuResult::kKeepPlaying) {
      return decided;
    }
    toggleTurn(state);
    if (versusPlayer(run) && state.moveNumber != 2 * plays) announceTurn(run);
    ++state.moveNumber;
    // The count drops by one after each pair of plays.
    run.screen.showPlaysLeft(plays - (state.moveNumber - 1) / 2);
    if (state.moveNumber > 2 * plays) break;
  }
  run.screen.clearPlaysPanel();
  return finishGame(run);
}

}  // namespace terno
