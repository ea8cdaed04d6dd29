#pragma once
// "CHANGE GAME VARIABLES": a form of two fields, the sound (on or off) and the speed (the
// multiplier of every pause and blink). The sound changes the moment its digit is typed; the
// speed only when the form is left with Enter, and only if a digit stands in its first place.
// Neither ends the game or the match.

#include <array>
#include <optional>
#include <string>

#include "menus/menu_context.h"

namespace terno {

// The typed speed: up to three places, each empty, a digit or a blank (left by Backspace), and
// the place of the next digit, 1..4.
class SpeedEntry {
 public:
  // Returns whether the key changed the entry.
  bool type(char digit);
  bool backspace();
  // The new speed, or nothing when the first place is empty or a blank.
  std::optional<short> value() const;
  // The three places as shown: empty places write nothing.
  std::string shown() const;
  int position() const { return position_; }

 private:
  std::array<char, 3> places_{};  // '\0' for an empty place
  int position_ = 1;
};

void runVariablesScreen(MenuContext& menu);

}  // namespace terno
