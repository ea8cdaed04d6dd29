#pragma once
// TerminalHost: the text screen in a terminal, through ncursesw.
//
// The 80 x 25 screen stands at the top left of the terminal. Code-page-437 characters go
// through one table to Unicode (to ASCII and the terminal's line-drawing set where the locale
// is not UTF-8); colours 0-15 are the terminal's 16 colours where it has them, bold for bright
// otherwise. Waiting sleeps in ppoll() on the terminal's input, so a waiting game uses almost no
// CPU. The terminal is given back on every way out: the destructor, a signal (which ends the run
// through HostShutdown), a crash signal, and Ctrl+Z.

#include <memory>

#include "platform/audio_output.h"
#include "platform/real_host.h"

namespace terno {

struct TerminalOptions {
  // Presses of the mouse's first button reach the game (terminal_mouse.h).
  bool mouse = false;
};

class TerminalHost final : public RealHost {
 public:
  // Throws std::runtime_error when standard input or output is not a terminal.
  explicit TerminalHost(std::unique_ptr<AudioOutput> audio = nullptr, TerminalOptions options = {});
  ~TerminalHost() override;

  void sleepUntil(HostTime until, bool wakeOnKey) override;
  Display& display() override { return display_; }

  // Gives the terminal back; harmless the second time.
  void restore();

 private:
  class Screen;

  bool inputWaiting();
  void readInput() override;
  void present();

  Display display_;
  std::unique_ptr<Screen> screen_;
};

}  // namespace terno
