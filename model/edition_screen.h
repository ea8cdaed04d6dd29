#pragma once
// EditionScreen: everything the game shows on its game screen, as operations.
//
// The core never draws; it says what happened ("a mark in cell 5", "O's turn") and the edition
// decides how it looks. The text edition draws characters on the 80 x 25 screen, the graphics
// edition lines and glyphs on the graphics page. Both read the shared GameState where an
// operation needs it (cursorCell, turn, the counters) and never write it: what they show
// (the cursor, a status message, the turn highlight) they keep here and answer when asked.

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "model/game_state.h"
#include "model/side.h"
#include "platform/pointer.h"

namespace terno {

class EditionScreen {
 public:
  virtual ~EditionScreen() = default;

  virtual void enterGameScreen() = 0;
  virtual void leaveGameScreen() = 0;
  virtual void clearGameScreen() = 0;
  // The graphics edition's animated first drawing of the cube; stepDone(k) is called as each of
  // its fifteen steps ends (the core sounds the opening note there). The text edition has none.
  virtual void drawIntro(const std::function<void(int step)>& stepDone) = 0;
  virtual void drawGameScreen() = 0;

  // The cell of the board drawn under a press of the pointer, or nothing when it missed the
  // board (or landed on the other surface).
  virtual std::optional<int> boardCellAt(const PointerPress& press) const = 0;

  virtual void showCursor() = 0;
  virtual void hideCursor() = 0;
  virtual void drawMark(int cell, short mark) = 0;
  virtual void setLineHighlight(const std::array<short, 3>& cells, bool on) = 0;

  virtual void showStatus(std::string_view first, std::optional<std::string_view> second) = 0;
  virtual void clearStatus() = 0;

  virtual void showLineCount(Side side, int count) = 0;
  virtual void swapTurnHighlight() = 0;
  virtual void removeTurnHighlight() = 0;

  virtual void showClockPanel(int secondsX, int secondsO) = 0;
  virtual void showClock(Side side, int seconds) = 0;
  virtual void showTimeExpired() = 0;
  virtual void clearClockPanel() = 0;
  virtual void showPlaysPanel(int playsLeft) = 0;
  virtual void showPlaysLeft(int playsLeft) = 0;
  virtual void clearPlaysPanel() = 0;

  virtual void showLineCheck(int k) = 0;
  virtual void clearLineChecks() = 0;

  virtual void showGamesWon(Side side, int count) = 0;
  virtual void showCatsGames(int count) = 0;
  virtual void showGameResult(GameResult result) = 0;
  virtual void showMatchResult(Side side) = 0;
  virtual void clearPromptLines() = 0;
  virtual void showTuneCheck(int k) = 0;
  virtual void showStartPrompt(bool newMatch) = 0;
  virtual void animateResultFrame() = 0;

  // 1 while the board cursor is drawn; set by showCursor and hideCursor. The input loop reads
  // it to make the cursor blink.
  bool cursorShown() const { return cursorShown_; }

  // Whether a status message stands; set by showStatus and clearStatus. A key or a pointer
  // move during a move removes it, and so does the timed game's turn after a move ran out.
  bool statusShown() const { return statusShown_; }

  // The side the turn highlight marks: the side to move when the game screen is drawn, the
  // other one after each swapTurnHighlight.
  Side highlightedSide() const { return highlightedSide_; }

 protected:
  EditionScreen() = default;
  EditionScreen(const EditionScreen&) = delete;
  EditionScreen& operator=(const EditionScreen&) = delete;

  bool cursorShown_ = false;
  bool statusShown_ = false;
  Side highlightedSide_ = Side::X;
};

}  // namespace terno
