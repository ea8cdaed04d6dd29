#pragma once
// What the player chose on the command line for the whole run. These are not menu settings:
// the menus neither show nor change them, and with none given the game is the classic one.

namespace terno {

// Which computer plays O against a person. The classic computer is the game's own; the strong
// one looks ahead with GameSearch and only chooses its cell differently.
enum class ComputerKind { kClassic, kStrong };

struct GameOptions {
  ComputerKind computer = ComputerKind::kClassic;
  // The ? key during a person's move walks the cursor to the cell the strong computer would
  // play for that side.
  bool hints = false;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

}  // namespace terno
