/*
 * Runs one person's move as a polling loop over the cursor held in GameState. Each pass advances
 * the blink, ticks the clocks in a timed game and polls one key, which classifyMoveKey turns into
 * an action. Steps, centring, hints and menus keep the loop going. It ends with a mark on an empty
 * cell, an expired clock or a menu decision that stops the game. The turn is not passed on here.
 */
#include "console/fence.h"

#include "core/player_move.h"

#include <utility>

#include "core/clocks.h"
#include "core/computer_opponent.h"
#include "core/menus_from_game.h"
#include "core/pointer_moves.h"
#include "core/strong_opponent.h"
#include "model/game_keys.h"

namespace terno {
namespace {

// The cursor stays shown for 6 x speed polls and hidden for 3 x speed.
constexpr int kShownPolls = 6;
constexpr int kCyclePolls = 9;

// O is used only when two people play and it is O's turn; against the computer the person is X
// whatever the turn says.
short markOfPerson(const RunContext& run) {
  const bool secondPerson = run.settings.opponentMode == kVersusPlayer && run.state.turn == Side::O;
  return secondPerson ? kMarkO : kMarkX;
}

// One poll of the keys during a move. A press of the pointer is answered here: on the
// cursor's cell it is the key Enter, on another cell the cursor has gone there, off the board
// it is no key at all.
struct MovePoll {
  std::string key;           // the key to act on; empty when there is none
  bool idle = false;         // nothing came: the pass waits
  bool cursorMoved = false;  // the pointer took the cursor to another cell
};

MovePoll pollMoveKey(RunContext& run) {
  MovePoll poll;
  poll.key = run.console.pollKey();
  if (poll.key.empty()) {
    // Idle differs from an empty key: a pointer press can also leave the key empty, but then the
    // loop polls again without waiting.
    poll.idle = true;
  } else if (poll.key == game_key::kPointer) {
    const PointerMove pointer = takePointerMove(run);
    poll.key = pointer == PointerMove::kPlace ? std::string(game_key::kEnter) : std::string();
    poll.cursorMoved = pointer == PointerMove::kCursorMoved;
  }
  return poll;
}

}  // namespace

// A cursor key arrives either as one digit or as two characters, a zero and a scan code: "8" and
// zero plus 'H' both step one row up. The tests are exact, so longer strings never match the
// table.
MoveKey classifyMoveKey(std::string_view key) {
  struct Entry {
    char digit;
    char scan;
    MoveKey meaning;
  };
  static constexpr Entry kCursorKeys[] = {
      {'8', 'H', {MoveKeyAction::kStep, CursorDirection::kRowUp}},
      {'2', 'P', {MoveKeyAction::kStep, CursorDirection::kRowDown}},
      {'4', 'K', {MoveKeyAction::kStep, CursorDirection::kColumnLeft}},
      {'6', 'M', {MoveKeyAction::kStep, CursorDirection::kColumnRight}},
      {'9', 'I', {MoveKeyAction::kStep, CursorDirection::kPlaneUp}},
      {'3', 'Q', {MoveKeyAction::kStep, CursorDirection::kPlaneDown}},
      {'7', 'G', {MoveKeyAction::kCentre, CursorDirection::kRowUp}},
  };
  for (const Entry& entry : kCursorKeys) {
    if (key == std::string_view(&entry.digit, 1)) return entry.meaning;
    if (key.size() == 2 && key[0] == '\0' && key[1] == entry.scan) return entry.meaning;
  }
  if (game_key::opensMenus(key)) return {MoveKeyAction::kMenus};
  if (key == game_key::kEnter) return {MoveKeyAction::kPlace};
  if (key == "?") return {MoveKeyAction::kHint};
  return {MoveKeyAction::kUnrecognised};
}

void stepCursor(RunContext& run, CursorDirection direction) {
  GameState& state = run.state;
  // Picks the coordinate to change and by how much. kPlaneDown breaks out to the last return, so
  // every path yields a pair.
  const auto [coordinate, delta] = [&]() -> std::pair<short*, short> {
    switch (direction) {
      case CursorDirection::kRowUp:
        return {&state.cursorRow, -1};
      case CursorDirection::kRowDown:
        return {&state.cursorRow, 1};
      case CursorDirection::kColumnLeft:
        return {&state.cursorColumn, -1};
      case CursorDirection::kColumnRight:
        return {&state.cursorColumn, 1};
      case CursorDirection::kPlaneUp:
        return {&state.cursorPlane, -1};
      case CursorDirection::kPlaneDown:
        break;
    }
    return {&state.cursorPlane, 1};
  }();
  const short moved = static_cast<short>(*coordinate + delta);
  if (moved < 1 || moved > 3) return;  // the cursor never wraps, and a refused step is silent
  *coordinate = moved;
  // cursorCell repeats what the three coordinates say, so it is recomputed after each accepted
  // step. From row 3, a step down would give 4 and has already returned, leaving both unchanged.
  state.cursorCell =
      static_cast<short>(cellNumber(state.cursorPlane, state.cursorRow, state.cursorColumn));
  run.sound.playCursorClick();
}

void centreCursor(RunContext& run) {
  GameState& state = run.state;
  state.cursorPlane = 2;
  state.cursorRow = 2;
  state.cursorColumn = 2;
  state.cursorCell = kCentreCell;
  run.sound.playCursorClick();
}

MenuResult playerMove(RunContext& run) {
  GameState& state = run.state;
  EditionScreen& screen = run.screen;
  const bool timed = run.settings.gameVariation == kVariationTimed;

  int badKeyCount = 0;
  int blinkCount = 0;
  state.lastClockText = run.console.timeOfDay();
  screen.showCursor();

  for (;;) {
    const int speed = run.settings.speed;  // the variables form may change it in the menus
    ++blinkCount;
    const bool steady = run.options.steadyCursor;  // the page may set it during the move
    // At speed 10 the cursor is hidden on count 61 and shown again on count 91, which restarts the
    // count. A steady cursor is never hidden here, and one caught hidden when the option comes on
    // is shown in the same pass.
    if (!steady && blinkCount > kShownPolls * speed && screen.cursorShown()) screen.hideCursor();
    if (blinkCount > kCyclePolls * speed || (steady && !screen.cursorShown())) {
      blinkCount = 0;
      screen.showCursor();
    }
    if (timed) {
      tickClocks(run);
      // Running out of time returns the same value as a placed mark; the two state flags tell them
      // apart.
      if (state.moveTimedOut == 1 || state.gameTimeExpired == 1) return MenuResult::kKeepPlaying;
    }

    const MovePoll poll = pollMoveKey(run);
    if (poll.idle) {
      run.console.waitPollPass();
      continue;
    }
    // takePointerMove has already cleared the message and shown the cursor, so only the counters
    // restart.
    if (poll.cursorMoved) {
      badKeyCount = 0;
      blinkCount = 0;
      continue;
    }
    // This must come before the status is cleared, so that a press off the board leaves the
    // message and the bad key count alone.
    if (poll.key.empty()) continue;
    if (screen.statusShown()) screen.clearStatus();

    MoveKey key = classifyMoveKey(poll.key);
    if (key.action == MoveKeyAction::kHint && !run.options.hints)
      key.action = MoveKeyAction::kUnrecognised;
    switch (key.action) {
      case MoveKeyAction::kPlace: {
        const short cell = state.cursorCell;
        if (state.cells[cell] != kEmpty) {
          // The move stays open, and badKeyCount is kept as it was.
          screen.showStatus("Box Occupied", "Choose Again");
          break;
        }
        const short mark = markOfPerson(run);
        screen.drawMark(cell, mark);
        state.cells[cell] = mark;
        run.sound.playMarkCue(mark == kMarkO ? Side::O : Side::X);
        screen.showCursor();
        return MenuResult::kKeepPlaying;
      }
      case MoveKeyAction::kUnrecognised:
        ++badKeyCount;
        // The message was cleared when this key arrived, so it is put up again from the second
        // unrecognised key onwards until a recognised cursor, hint or menu key resets the count.
        if (badKeyCount >= 2) screen.showStatus("For Help", "Press ESC");
        break;
      case MoveKeyAction::kStep:
      case MoveKeyAction::kCentre:
      case MoveKeyAction::kMenus:
      case MoveKeyAction::kHint:
        badKeyCount = 0;
        // The cursor goes before its coordinates change, because stepCursor and centreCursor alter
        // only the state and click.
        if (screen.cursorShown()) screen.hideCursor();
        if (key.action == MoveKeyAction::kHint) {
          walkCursorTo(run, chooseStrongCell(run));
        } else if (key.action == MoveKeyAction::kStep) {
          stepCursor(run, key.direction);
        } else if (key.action == MoveKeyAction::kCentre) {
          centreCursor(run);
        } else {
          const MenuResult decided = openMenusFromGame(run, poll.key);
          // Returns before showCursor, since the board has not been redrawn when the game is being
          // given up.
          if (decided != MenuResult::kKeepPlaying) return decided;
        }
        screen.showCursor();
        blinkCount = 0;
        break;
    }
  }
}

}  // namespace terno
