#pragma once
// A press of the pointer during a person's move, turned into what the person could do with the
// keys. A press on the cursor's cell is Enter: it places the mark, or says "Box Occupied" on a
// filled cell. A press on another cell takes the cursor there with one click, as if it had
// been walked there in a single step. A press off the board is no key at all: it neither
// clears a message nor counts towards the hint for help.

#include "core/run_context.h"

namespace terno {

enum class PointerMove {
  kNone,         // off the board: nothing happened
  kCursorMoved,  // the cursor stands on the pressed cell, shown
  kPlace,        // on the cursor's cell: nothing happened yet; the move answers it as Enter
};

// For the move's key reading, when the key polled is game_key::kPointer.
[[nodiscard]] PointerMove takePointerMove(RunContext& run);

// Puts the cursor on a cell, clicking once however far it went. Neither hides nor shows it.
void moveCursorTo(RunContext& run, int cell);

}  // namespace terno
