#pragma once
// TerminalHost: the text screen in a terminal, through ncursesw.
//
// The 80 x 25 screen stands in the middle of the terminal, the rest left blank. Code-page-437
// characters go through one table to Unicode (to ASCII and the terminal's line-drawing set where
// the locale is not UTF-8); colours 0-15 are the terminal's 16 colours where it has them, bold for
// bright otherwise, every cell in colours of its own (white on black, whatever the terminal's own
// colours). The host reads the terminal itself and never waits in a read: the keys and the
// mouse's reports are decoded as they come (terminal_input.h), and a sequence cut short is
// given up after the Esc delay. Waiting sleeps in ppoll() on the terminal's input and the
// signals' wake pipe, so a waiting game uses almost no CPU; output the terminal does not take
// waits there too. The key queue keeps a PC's worth of type-ahead (real_host.h). While the terminal
// is smaller than 80 x 25 a notice stands instead of the game, and the game waits inside the host
// until the terminal is large enough again: keys typed meanwhile are dropped, and a pause in
// progress keeps what was left of it. The terminal is given back on every way out: the destructor,
// a signal (which ends the run through HostShutdown), a fault signal, and Ctrl+Z.

#include <chrono>
#include <memory>
#include <vector>

#include "platform/audio_output.h"
#include "platform/real_host.h"
#include "platform/terminal/terminal_input.h"

namespace terno {

struct TerminalOptions {
  // Presses of the mouse's first button reach the game (terminal_mouse.h).
  bool mouse = false;
};

class TerminalHost final : public RealHost {
 public:
  // Throws std::runtime_error, before anything is drawn, when standard input or output is not
  // a terminal or TERM names a type that cannot carry the game (see terminal_type.h).
  explicit TerminalHost(std::unique_ptr<AudioOutput> audio = nullptr, TerminalOptions options = {});
  ~TerminalHost() override;

  Display& display() override { return display_; }

  // Gives the terminal back; harmless the second time.
  void restore();

 private:
  class Screen;

  bool inputWaiting();
  void readInput() override;
  // Reads what the terminal has sent, never waiting, and decodes it; gives up a sequence cut
  // short once its rest is overdue. Ends the run when the terminal is gone.
  void readTerminal(std::vector<TerminalInput>& inputs);
  // Queues the keys and the presses on the game's screen.
  void takeInput(const std::vector<TerminalInput>& inputs);
  void present();
  // Blocks while the size notice stands: reads and drops the keys, follows the size, and ends
  // the run on a quit signal or a lost terminal like any wait.
  void holdWhileTooSmall();
  // Before the terminal is given back: a press the game acted on (Exit to DOS, say) has its
  // release still to come, and the terminal would type that report into the shell. Reads it
  // and drops it, waiting a moment at most.
  void awaitOwedRelease();
  void presentWhileWaiting() override { present(); }
  // Sleeps in ppoll() on the terminal and the signals' wake pipe.
  void waitForInput(HostTime deadline, bool holding) override;
  HostTime timeHeld() const override { return heldTime_; }

  Display display_;
  std::unique_ptr<Screen> screen_;
  HostTime heldTime_{0};      // the time the notice has held the game, in all
  bool releaseOwed_ = false;  // the mouse's button went down and has not yet come up
  bool mouse_ = false;
  TerminalInputDecoder decoder_;
  HostTime heldSince_{0};                   // when the last byte of a sequence still cut short came
  std::chrono::milliseconds escDelay_{25};  // how long the rest of a sequence may take
};

}  // namespace terno
