#pragma once
// Whole games on the headless host: a session of the text edition with the settings a test
// chooses, its screen recorded (every call at the virtual time it was made) on its way to the
// text screen, and a scripted player for each side who steers the cursor to its chosen cells.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/recording_screen.h"
#include "textscreen/text_edition_screen.h"

namespace terno::testing_support {

// What a seated person does: plays the first empty cell of its list, or lets a move run out.
inline constexpr int kLetTimeRunOut = 0;

struct Seat {
  std::vector<int> plan;  // cells in order of preference, and kLetTimeRunOut entries
};

// A text-edition session on the headless host with the settings a test sets, played by the
// seats. runGames plays until the given number of games has reached its prompt, calling
// onPoll at every key poll (the screen then stands as the program left it).
class GameplaySession {
 public:
  GameplaySession()
      : session(Edition::kText, host,
                [this](Console& console, const GameSettings& settings,
                       GameState& state) -> std::unique_ptr<EditionScreen> {
                  auto screen = std::make_unique<RecordingScreen>(
                      state, std::make_unique<TextEditionScreen>(console, settings, state),
                      [this] { return host.now(); });
                  recording = screen.get();
                  return screen;
                },
                {TERNO_HELP_DATA}) {}

  GameSettings& settings() { return session.settings; }
  GameState& state() { return session.state; }

  // Each finished game counts when its prompt is first polled; the run ends at the prompt of
  // game number `games`, after onPoll has seen it.
  void runGames(int games, int seed = 7) {
    gamesToPlay_ = games;
    host.setKeySource([this] { return nextKey(); });
    session.console.setColor(15, 0, 0);
    session.console.seedRandom(seed);
    setGameFunctionKeys(session.console);
    session.screen->enterGameScreen();
    try {
      runMainLoop(session.context);
    } catch (const ScriptFinished&) {
    }
  }

  HeadlessHost host;
  RecordingScreen* recording = nullptr;  // set while the session is built, so it comes first
  GameSession session;
  Seat seatX;
  Seat seatO;
  int finishedGames = 0;
  int promptPolls = 1;  // polls of each prompt before S is pressed (or the run ends)
  std::function<void()> onPoll;
  // Asked first at every poll: a key to press instead of the seats' next one.
  std::function<std::optional<PcKey>()> interject;
  // When set, takes the place of the seats and the prompt's S altogether.
  std::function<std::optional<PcKey>()> keySource;
  // Whether a menu opened by the keys of interject or keySource is left at once with the keys
  // that lead straight back; without it those keys must walk the menus themselves.
  bool leadsBackFromMenus = true;

 private:
  // A key that opens a menu from the game is followed by the keys that lead straight back:
  // "4 - Return to the Game" in the escape menu, "3" in the help menu, a key for each of the
  // two help pages.
  std::optional<PcKey> leadBackFromMenus(std::optional<PcKey> key) {
    if (!key || !leadsBackFromMenus) return key;
    const bool helpMenu = *key == charKey(0xB1) || *key == functionKey(1);
    const bool helpPages = *key == charKey(0xB2) || *key == functionKey(10);
    bool escapeMenu = *key == kEscKey;
    for (int f = 2; f <= 9; ++f) escapeMenu = escapeMenu || *key == functionKey(f);
    if (escapeMenu) menuReplies_ = {charKey('4')};
    if (helpMenu) menuReplies_ = {charKey('3')};
    if (helpPages) menuReplies_ = {kEnterKey, kEnterKey};
    return key;
  }

  std::optional<PcKey> nextKey() {
    GameState& state = session.state;
    if (!menuReplies_.empty()) {
      const PcKey reply = menuReplies_.front();
      menuReplies_.erase(menuReplies_.begin());
      return reply;
    }
    if (onPoll) onPoll();
    if (keySource) return leadBackFromMenus(keySource());
    if (interject) {
      if (const std::optional<PcKey> key = interject()) return leadBackFromMenus(key);
    }
    if (state.awaitingStart == 1) {
      if (!atPrompt_) {
        atPrompt_ = true;
        promptPoll_ = 0;
        ++finishedGames;
      }
      if (++promptPoll_ < promptPolls) return std::nullopt;
      if (finishedGames >= gamesToPlay_) throw ScriptFinished{};
      atPrompt_ = false;
      planStep_ = {0, 0};
      idleMove_.reset();
      return charKey('S');
    }
    const bool seatOMoves = session.settings.opponentMode == kVersusPlayer && state.turn == Side::O;
    Seat& seat = seatOMoves ? seatO : seatX;
    std::size_t& step = planStep_[seatOMoves ? 1 : 0];
    for (; step < seat.plan.size(); ++step) {
      const int entry = seat.plan[step];
      if (entry == kLetTimeRunOut) {
        const MoveIdentity now = currentMove();
        if (!idleMove_) idleMove_ = now;
        if (*idleMove_ == now) return std::nullopt;  // the move is still running
        idleMove_.reset();
        continue;
      }
      if (state.cells[entry] == kEmpty) return keyTowards(entry);
    }
    ADD_FAILURE() << "seat " << (seatOMoves ? "O" : "X") << " has no cell left to play";
    throw ScriptFinished{};
  }

  PcKey keyTowards(int target) const {
    const GameState& state = session.state;
    const CellPosition to = splitCell(target);
    // Planes by PgUp/PgDn, rows by the arrows, columns by the keypad digits.
    if (to.plane < state.cursorPlane) return scanKey(scan::kPageUp);
    if (to.plane > state.cursorPlane) return scanKey(scan::kPageDown);
    if (to.row < state.cursorRow) return scanKey(scan::kUp);
    if (to.row > state.cursorRow) return scanKey(scan::kDown);
    if (to.column < state.cursorColumn) return charKey('4');
    if (to.column > state.cursorColumn) return charKey('6');
    return kEnterKey;
  }

  struct MoveIdentity {
    Side turn;
    int marks;
    int game;
    friend bool operator==(const MoveIdentity&, const MoveIdentity&) = default;
  };
  MoveIdentity currentMove() const {
    int marks = 0;
    for (int c = 1; c <= kCellCount; ++c) marks += session.state.cells[c] != kEmpty;
    return {session.state.turn, marks, finishedGames};
  }

  int gamesToPlay_ = 1;
  bool atPrompt_ = false;
  std::vector<PcKey> menuReplies_;  // the keys that lead back from a menu just opened
  int promptPoll_ = 0;
  std::array<std::size_t, 2> planStep_{0, 0};
  std::optional<MoveIdentity> idleMove_;
};

inline int countOnScreen(const HeadlessHost& host, const std::string& mark) {
  int count = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    const int row = 3 + 2 * (p.row - 1) + 7 * (p.plane - 1);
    const int column = 31 + 5 * (p.column - 1) + 15 * (p.plane - 1);
    if (host.textAt(row, column, column + 2) == mark) ++count;
  }
  return count;
}

}  // namespace terno::testing_support
