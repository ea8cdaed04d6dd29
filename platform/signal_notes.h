#pragma once
// What the signal handlers of every program leave behind: the one place of process-wide state
// in the programs. A handler is given no host and no terminal to write to, so whatever it notes
// must live here; only the handlers and the one object that listens at a time (a RealHost, or
// hgcnote's PlainTerminal) touch it.
//
//   - the quit note: the last quit signal (ending_signals.h) that came, for the program to end
//     on once it has given the terminal back;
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
// back (the text edition's alternate screen, colours, cursor and mouse reports) on standard
// output. onFaultSignal then lets the signal do what it would have done.
void keepModeForFaults(int fd, const termios& mode, bool resetScreen);
void forgetModeForFaults();
void onFaultSignal(int signal);

}  // namespace terno::signal_notes
