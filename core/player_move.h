#pragma once
// A person's move: the board cursor steered through the cube with the cursor or digit keys,
// blinking while the keyboard is polled, and a mark placed with Enter on an empty cell. The
// same single steps carry the computer's cursor walk.

#include <string_view>

#include "core/run_context.h"

namespace terno {

enum class CursorDirection { kRowUp, kRowDown, kColumnLeft, kColumnRight, kPlaneUp, kPlaneDown };

// What a key means during a move. Both Num Lock forms of the keypad are accepted. kHint (the ?
// key) asks for a hint; without the hints option it counts as an unrecognised key.
enum class MoveKeyAction { kStep, kCentre, kMenus, kPlace, kHint, kUnrecognised };

struct MoveKey {
  MoveKeyAction action = MoveKeyAction::kUnrecognised;
  CursorDirection direction = CursorDirection::kRowUp;  // only for kStep
};

MoveKey classifyMoveKey(std::string_view key);

// Moves the cursor one cell unless it stands at that edge of the cube, and clicks when it
// moved. Neither hides nor shows the cursor.
void stepCursor(RunContext& run, CursorDirection direction);

// Puts the cursor on the centre cell, clicking even when it is there already.
void centreCursor(RunContext& run);

// With the hints option, ? walks the cursor to the cell the strong computer would play for the
// side to move, as the computer's own walk does, and leaves the play to the person.
// Polls until the person has placed a mark at the cursor, the menus have asked for a new game
// or match, or (timed games) the move or the game clock has run out. Returns what the menus
// asked for, kKeepPlaying in the other cases.
MenuResult playerMove(RunContext& run);

}  // namespace terno
