#pragma once
// The signals whose default action ends a process, in the two kinds the programs treat apart.
// Left to their default, any of them would end a program with the terminal raw and on the
// alternate screen, so every program that changes the terminal handles them all.
//
// Quit signals ask the program to end: a program notes one, gives the terminal back and ends,
// with 128 and the signal's number as its status (the status a death by the signal gives).
// They are the signals whose default action is to terminate, and two whose default is a core
// dump but which say nothing about the program's own state: the CPU time and file size limits
// (XCPU, XFSZ). SIGQUIT, the user's own request for a core dump, each program decides about.
//
// Fault signals report a fault at the instruction that raised it (or an abort), and returning
// from a handler would only raise it again: the terminal is put back in the handler, and the
// signal then takes its default action, a core dump.

#include <csignal>
#include <vector>

namespace terno {

inline std::vector<int> quitSignals() {
  std::vector<int> signals = {SIGHUP,    SIGINT,  SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  // The real-time signals end a process by default too; their numbers are known only at run
  // time.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

}  // namespace terno
