#pragma once
// What the player chose on the command line for the whole run. These are not menu settings:
// the menus neither show nor change them, and with none given the game is the classic one.

#include "core/computer_levels.h"

namespace terno {

// Which computer plays O against a person: one of the ladder's levels, the classic one the
// game's own.
using ComputerKind = ComputerLevel;

struct GameOptions {
  ComputerKind computer = ComputerKind::kClassic;
  // The ? key during a person's move walks the cursor to the cell the strong computer would
  // play for that side.
  bool hints = false;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

}  // namespace terno
