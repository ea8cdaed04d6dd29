#pragma once
// A press of the pointer (a mouse button, a touch) as the game sees it: where on the display it
// landed, in the terms of the surface shown at that moment.
//
// A press takes its place in the stream of keys: a host queues kPointerKey among the keys it
// translates, in the order the input came, and keeps the press for it. When readKey returns
// that key, Host::lastPointerPress says where the press was. The game's loops read it like any
// other key, in their own time, so a press made while the computer moves or a pause runs waits
// for the next loop that polls, as a key typed then does.

#include <cstdint>

#include "platform/display.h"
#include "platform/pc_key.h"

namespace terno {

struct PointerPress {
  DisplayMode surface = DisplayMode::kText;
  // On the text screen: the cell under the press, counted from 1 like the game's rows and
  // columns (1..25, 1..80).
  int row = 0;
  int column = 0;
  // On the graphics page: the pixel under the press, x 0..719 from the left, y 0..347 from the
  // top, as the page is drawn.
  int x = 0;
  int y = 0;

  static constexpr PointerPress onText(int row, int column) {
    return PointerPress{DisplayMode::kText, row, column, 0, 0};
  }
  static constexpr PointerPress onPage(int x, int y) {
    return PointerPress{DisplayMode::kGraphics, 0, 0, x, y};
  }
  friend bool operator==(const PointerPress&, const PointerPress&) = default;
};

namespace scan {
// No key of the keyboard has this scan code: it is the place of a press among the keys.
inline constexpr std::uint8_t kPointer = 0xFF;
}  // namespace scan

inline constexpr PcKey kPointerKey = scanKey(scan::kPointer);

}  // namespace terno
