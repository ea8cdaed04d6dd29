// The menus opened from a running game: what a change in them does to the game and the match,
// a new speed taking effect at once, and the end-of-game prompt left through the escape menu.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

constexpr PcKey kDown = scanKey(scan::kDown);
constexpr PcKey kUp = scanKey(scan::kUp);

// A text-edition game from the main loop on, with the settings and match a test sets up. The
// player presses the queued keys first; otherwise a person plays the lowest empty cell. Each
// poll first goes to onPoll, which may queue keys or end the run.
struct GameFromMainLoop {
  GameFromMainLoop()
      : session(Edition::kText, host,
                [](Console& console, const GameSettings& settings, GameState& state) {
                  return std::make_unique<TextEditionScreen>(console, settings, state);
                },
                {TERNO_HELP_DATA}) {}

  void press(std::initializer_list<PcKey> keys) { queued.insert(queued.end(), keys); }

  void run() {
    host.setKeySource([this]() -> std::optional<PcKey> {
      if (onPoll) onPoll();
      if (!queued.empty()) {
        const PcKey key = queued.front();
        queued.pop_front();
        return key;
      }
      if (host.cellAt(1, 2).character == 0xC9) {
        ADD_FAILURE() << "a menu waits for a key the test did not give";
        throw ScriptFinished{};
      }
      if (session.state.awaitingStart == 1) return charKey('S');
      return keyTowardsFirstEmptyCell();
    });
    host.setVirtualTimeLimit(std::chrono::hours(2));
    setGameFunctionKeys(session.console);
    session.console.setColor(15, 0, 0);
    session.screen->enterGameScreen();
    try {
      runMainLoop(session.context);
    } catch (const ScriptFinished&) {
    }
  }

  int marks() const {
    int count = 0;
    for (int cell = 1; cell <= kCellCount; ++cell) count += session.state.cells[cell] != kEmpty;
    return count;
  }
  std::string starterShown() const { return host.textAt(23, 12, 19); }

  HeadlessHost host;
  GameSession session;
  std::deque<PcKey> queued;
  std::function<void()> onPoll;

 private:
  PcKey keyTowardsFirstEmptyCell() const {
    const GameState& state = session.state;
    int target = 1;
    while (state.cells[target] != kEmpty) ++target;
    const CellPosition to = splitCell(target);
    if (to.plane < state.cursorPlane) return scanKey(scan::kPageUp);
    if (to.plane > state.cursorPlane) return scanKey(scan::kPageDown);
    if (to.row < state.cursorRow) return kUp;
    if (to.row > state.cursorRow) return kDown;
    if (to.column < state.cursorColumn) return scanKey(scan::kLeft);
    if (to.column > state.cursorColumn) return scanKey(scan::kRight);
    return kEnterKey;
  }
};

TEST(MenusInGame, AnotherVariationRestartsTheGameWithTheSameScoreAndStarter) {
  GameFromMainLoop game;
  game.session.settings.opponentMode = kVersusPlayer;
  game.session.state.gamesWonO = 1;  // so O starts the game
  int phase = 0;
  game.onPoll = [&] {
    if (phase == 0 && game.marks() == 2) {
      // Two plays made; the escape menu, the timed variation, Beginner, 5 games.
      EXPECT_EQ(game.session.state.turn, Side::O);
      game.press({kEscKey, charKey('2'), kDown, kEnterKey, kEnterKey, kEnterKey});
      phase = 1;
    } else if (phase == 1 && game.queued.empty()) {
      // The first poll of the new game.
      EXPECT_EQ(game.session.settings.gameVariation, kVariationTimed);
      EXPECT_EQ(game.marks(), 0);
      EXPECT_EQ(game.session.state.gamesWonO, 1);
      EXPECT_EQ(game.session.state.gamesWonX + game.session.state.catsGames, 0);
      EXPECT_EQ(game.session.state.turn, Side::O);
      EXPECT_EQ(game.starterShown(), "O STARTS");
      phase = 2;
      throw ScriptFinished{};
    }
  };
  game.run();
  EXPECT_EQ(phase, 2);
}

TEST(MenusInGame, AnotherOpponentStartsANewMatchWhichXStarts) {
  GameFromMainLoop game;
  game.session.settings.opponentMode = kVersusPlayer;
  game.session.state.gamesWonX = 2;
  game.session.state.gamesWonO = 1;
  game.session.state.catsGames = 1;  // four games played: X starts, then O is to move
  int phase = 0;
  game.onPoll = [&] {
    if (phase == 0 && game.marks() == 1) {
      EXPECT_EQ(game.session.state.turn, Side::O);
      // Player against computer, same variation; F2 opens the escape menu like Esc.
      game.press({functionKey(2), charKey('2'), kUp, kUp, kUp, kEnterKey, kEnterKey});
      phase = 1;
    } else if (phase == 1 && game.queued.empty()) {
      EXPECT_EQ(game.session.settings.opponentMode, kVersusComputer);
      EXPECT_EQ(game.session.state.gamesWonX + game.session.state.gamesWonO +
                    game.session.state.catsGames,
                0);
      EXPECT_EQ(game.session.state.turn, Side::X);
      EXPECT_EQ(game.starterShown(), "X STARTS");
      phase = 2;
      throw ScriptFinished{};
    }
  };
  game.run();
  EXPECT_EQ(phase, 2);
}

// Sound off and speed 0 from the variables form: the game goes on to its end with every pause
// zero long; at the prompt the escape menu's "4" starts the next game without S.
TEST(MenusInGame, SpeedZeroStillPlaysAndTheEscapeMenuEndsThePrompt) {
  GameFromMainLoop game;
  game.session.settings.gameVariation = kVariationLimitedPlays;
  game.session.settings.playsPerPlayer = 6;
  int phase = 0;
  HostTime promptAt{};
  game.onPoll = [&] {
    GameState& state = game.session.state;
    if (phase == 0) {
      game.press({kEscKey, charKey('3'), charKey('0'), kDown, charKey('0'), kEnterKey});
      phase = 1;
    } else if (phase == 1 && game.queued.empty()) {
      EXPECT_EQ(game.session.settings.speed, 0);
      EXPECT_EQ(game.session.settings.soundOn, 0);
      EXPECT_EQ(game.marks(), 0);  // the move goes on where it was
      phase = 2;
    } else if (phase == 2 && state.awaitingStart == 1) {
      EXPECT_EQ(game.marks(), 0);  // the board is cleared while the finished game is shown
      EXPECT_EQ(state.gamesWonX + state.gamesWonO + state.catsGames, 1);
      promptAt = game.host.now();
      game.press({kEscKey, charKey('4')});
      phase = 3;
    } else if (phase == 3 && game.queued.empty()) {
      // Straight into the next game, on a fresh screen.
      EXPECT_EQ(state.awaitingStart, 0);
      EXPECT_EQ(game.starterShown(), "X STARTS");
      EXPECT_EQ(game.host.textAt(23, 12, 20).find("Press"), std::string::npos);
      phase = 4;
      throw ScriptFinished{};
    }
  };
  game.run();
  EXPECT_EQ(phase, 4);
  // Twelve plays with the computer's pauses and walks, on the virtual clock: nothing waited.
  EXPECT_EQ(promptAt, HostTime::zero());
}

}  // namespace
}  // namespace terno
