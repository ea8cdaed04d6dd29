#pragma once
// PlainTerminal: a terminal used without curses, for hgcnote: text written to it as it is, and
// one fresh key read from it without echo, with the terminal given back afterwards whatever
// happens.
//
// While it exists, the terminal does not echo and delivers every key as it is typed; the
// terminal's own mode comes back when it is destroyed. The quit signals (ending_signals.h) and
// SIGQUIT end the wait instead of the program, so that the caller can restore the terminal
// first and then let the signal take its course; a fault signal puts the terminal's mode back
// before it takes its course; Ctrl+Z gives the terminal back while the program is stopped. On
// anything but a terminal it changes nothing and there is nothing to wait for.

#include <termios.h>

#include <csignal>
#include <string_view>
#include <vector>

namespace terno {

class PlainTerminal {
 public:
  // Keys come from inFd, text goes to outFd.
  PlainTerminal(int inFd, int outFd);
  PlainTerminal(const PlainTerminal&) =
      delete;  // owns the terminal's saved mode and the signal handlers
  PlainTerminal& operator=(const PlainTerminal&) = delete;
  ~PlainTerminal();

  bool onTerminal() const { return onTerminal_; }

  // The signal that has arrived since the wait was set up, or 0.
  int pendingSignal() const;

  // Writes the whole text, unless a signal asks the program to stop first; false when the
  // output fails.
  bool writeWhole(std::string_view text);

  // Lets the terminal finish showing what was written, discards every key typed so far, then
  // waits for one key and takes the rest of its byte sequence (an arrow key sends several).
  // Returns 0 when a key came or the terminal went away, or the signal that ended the wait.
  int waitForFreshKey();

 private:
  void enterKeyMode();
  void restoreMode();
  void suspend();
  void takeRestOfKey(unsigned char first);

  // Installs handler for signal, unless the caller chose to ignore it, and keeps what was there.
  void catchSignal(int signal, void (*handler)(int));

  struct SavedAction {
    int signal = 0;
    struct sigaction previous {};
  };

  int fd_;
  int outFd_;
  bool onTerminal_ = false;
  termios savedMode_{};
  std::vector<SavedAction> savedActions_;
};

// Lets signal end the program as it would have without us: its default action, at once.
void endBySignal(int signal);

}  // namespace terno
