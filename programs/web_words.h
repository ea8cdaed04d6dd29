#pragma once
// The web page's words for a screen reader: what changed in the game, said as a sentence for
// the page's live region, and the current screen as text on request. Built from what the game
// already shows and keeps (the text screen's characters, the board, the turn and the lines),
// here at the page's side, so that the game itself stays as it is. Pure, for native tests.

#include <string>
#include <vector>

#include "model/game_state.h"
#include "platform/display.h"

namespace terno {

// The text screen's lines as words: the box-drawing and shading characters dropped, spaces
// run together; a row with no words is empty. Nothing for the graphics page.
std::vector<std::string> screenLines(const Display& display);

// The marks on the board, each with its place ("Marks: X at plane 2, row 2, column 2; ..."),
// or nothing on an empty board.
std::string boardWords(const GameState& state);

class GameWords {
 public:
  // A mark's words wait at most this many looks (a tenth of a second apart) for the turn.
  static constexpr int kMostHeldLooks = 30;

  // What changed since the last look, in words ("O played plane 1, row 1, column 1."), or
  // nothing when nothing worth saying changed.
  std::string update(const GameState& state, const Display& display);

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> beforeMark_;  // the screen before the last mark told
  GameState last_;
  bool first_ = true;
  int heldLooks_ = 0;
};

}  // namespace terno
