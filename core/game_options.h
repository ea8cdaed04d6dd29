#pragma once
// What the player chose on the command line (or the browser page's settings) for the whole run.
// These are not menu settings: the menus neither show nor change them, and with none given the
// game is the classic one.

namespace terno {

// Which computer plays O against a person, weakest first. The classic computer is the game's
// own and the default; easy is weaker than it, for children and first games; good stands
// between it and the strong one, which looks ahead with GameSearch. All of them walk the cursor
// alike and only choose their cell differently.
enum class ComputerLevel { kEasy, kClassic, kGood, kStrong };

struct GameOptions {
  ComputerLevel computer = ComputerLevel::kClassic;
  // The ? key during a person's move walks the cursor to the cell the strong computer would
  // play for that side.
  bool hints = false;
  // The board's cursor is shown steadily, never blinked: the browser page's setting for people
  // whom blinking disturbs.
  bool steadyCursor = false;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

}  // namespace terno
