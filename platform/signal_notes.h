#pragma once
// What the signal handlers of every program leave behind: the one place of process-wide state
// in the programs. A handler is given no host and no terminal to write to, so whatever it notes
// must live here; only the handlers and the one object that listens at a time (a RealHost, or
// hgcnote's PlainTerminal) touch it.
//
//   - the quit note: the first quit signal (ending_signals.h) that came, for the program to end
//     on once it has given the terminal back (the one the user sent first is the one answered,
//     not a second sent because the first seemed slow);
//   - the writing note: the program is inside a write to the terminal that it cannot
//     interrupt (curses' own), where a quit signal ends the program in the handler;
//   - the attention note: a signal the program must look at and carry on (a change of the
//     terminal's size, a return from Ctrl+Z, hgcnote's Ctrl+Z), handed on to the handler that
//     was there before ours;
//   - the wake pipe: a byte written by every handler, so that a wait watching the pipe ends at
//     once (the real hosts');
//   - the terminal's mode that a fault signal puts back before it takes its course, a core dump.
//
// Handlers only set a note and write a byte; the program does the rest on its own thread.

#include <termios.h>

namespace terno::signal_notes {

// The quit note. The handler notes the signal and wakes the wait.
void onQuitSignal(int signal);
int quitNote();
int takeQuitNote();
// Around a write the program cannot interrupt: a quit signal meanwhile lets the terminal's
// output go on (as after Ctrl+Q), puts the terminal back as keepModeForFaults knows it, as far
// as the terminal takes it without waiting, and ends the program at once with 128 and the
// signal's number.
void noteWriting(bool writing);
// Lets the terminal's output on fd go on, as Ctrl+Q would after Ctrl+S. Async-signal-safe.
void restartOutput(int fd);

// The attention note. listenForAttention installs our handler on signal, keeping the action
// that was there before, which ours hands the signal on to; restoreAttention puts back every
// one of them (harmless the second time). With restartCalls, a call the signal interrupts goes
// on; without, it fails with EINTR. Throws std::logic_error past the few signals it can keep.
void listenForAttention(int signal, bool restartCalls);
void restoreAttention();
bool takeAttention();
void clearNotes();

// The wake pipe. openWakePipe throws std::runtime_error when there is no pipe to be had.
void openWakePipe();
int wakeReadFd();
void clearWakes();
void closeWakePipe();

// The terminal's mode that a fault signal puts back on fd, and whether it also puts the screen
// back (the text edition's alternate screen, colours, cursor, mouse reports and keypad mode) on
// standard output. onFaultSignal then lets the signal do what it would have done.
void keepModeForFaults(int fd, const termios& mode, bool resetScreen);
void forgetModeForFaults();
// Puts the terminal back now as onFaultSignal does, writing only what the terminal takes
// without waiting: for a terminal that takes no output.
void putTerminalBack();
void onFaultSignal(int signal);

}  // namespace terno::signal_notes
