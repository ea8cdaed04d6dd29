#include "console/fence.h"

#include "core/main_loop.h"

#include "core/game_loops.h"
#include "core/menus_from_game.h"

namespace terno {

void startUp(RunContext& run) {
  Console& console = run.console;
  run.settings = GameSettings::startValues(run.edition);
  run.state = GameState{};
  setGameFunctionKeys(console);
  run.state.cells.fill(kEmpty);

  // The computer's fallback moves depend on this seed, which recurs every minute.
  const std::string clock = console.timeOfDay();
  console.seedRandom(std::stoi(clock.substr(clock.size() - 2)));

  console.hideKeyLegend();
  console.clearScreen();
  if (run.edition == Edition::kText) console.setTextMode();
  console.setColor(15, 0, 0);

  if (run.edition == Edition::kGraphics) {
    // The key that ends the title goes no further.
    static_cast<void>(run.menus.showTitleScreen());
  } else {
    run.menus.loadFirstHelpPage();
  }
  // The first game starts whatever the menus asked for.
  static_cast<void>(run.menus.runVariationsMenu());

  run.screen.enterGameScreen();
  run.screen.drawIntro([&run](int step) { run.sound.playOpeningNote(step); });
}

void chooseStarter(RunContext& run) {
  GameState& state = run.state;
  if (run.settings.opponentMode == kVersusPlayer) {
    // X starts the first game of a match, O the second, and so on, drawn games included.
    state.turn = (state.gamesWonO + state.gamesWonX + state.catsGames) % 2 == 0 ? Side::X : Side::O;
  } else {
    state.turn = Side::X;
  }
}

MenuResult playGame(RunContext& run) {
  switch (run.settings.gameVariation) {
    case kVariationTimed:
      return runTimedGame(run);
    case kVariationLimitedPlays:
      return runLimitedPlaysGame(run);
    default:
      return runFillCubeGame(run);
  }
}

void runMainLoop(RunContext& run) {
  GameState& state = run.state;
  for (;;) {
    chooseStarter(run);
    run.screen.drawGameScreen();
    const MenuResult decided = playGame(run);
    if (decided == MenuResult::kKeepPlaying) continue;
    // An abandoned game has no result: its counters are dropped with the board.
    if (decided == MenuResult::kNewMatch) clearMatch(state);
    clearBoard(state);
    run.screen.clearGameScreen();
  }
}

}  // namespace terno
