#pragma once
// The fence around the game. Every source file of the game's floors (console, model, sound,
// the screens and menus, core) includes this header first. The game reaches the machine only
// through the console, the speaker and the edition screen; a call that would go around them is
// made a compile error here, so that a slip cannot build:
//   - standard output and input: the screen belongs to the host, and a stray line would land
//     in the middle of the game screen;
//   - exit and abort: the program ends by unwinding to main(), so the host gives the terminal
//     back (Console::exitToSystem);
//   - sleeping and the wall clocks: every wait goes through the host, whose clock is virtual
//     in the tests (Console::delayUnits, Host::sleepUntil, Console::timeOfDay);
//   - the environment: nothing the game does depends on it;
//   - opening files: only the console reads the help files (Console::openInputFile). The
//     console's own source defines TERNO_FENCE_ALLOWS_FILES before including this header.
//   - the terminal, window and sound libraries: only the hosts under platform/ use them. Their
//     headers declare a poisoned name, so including one fails as well; the game's libraries
//     also have none of them on their link line.
//
// The standard headers that the game uses and that declare or use these names are included
// first, so that their own use is behind us when the names are poisoned. A header that brings
// one of the forbidden facilities (<iostream>, <thread>) is refused when it is included later.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

// clang-format off
#pragma GCC poison cout cerr clog cin wcout wcerr wclog wcin
#pragma GCC poison printf fprintf vprintf vfprintf puts fputs putchar fputc fwrite
#pragma GCC poison getchar fgets scanf fscanf perror
#pragma GCC poison exit _Exit quick_exit abort atexit at_quick_exit
#pragma GCC poison sleep usleep nanosleep clock_nanosleep sleep_for sleep_until
#pragma GCC poison system_clock steady_clock high_resolution_clock utc_clock file_clock
#pragma GCC poison clock_gettime gettimeofday localtime localtime_r gmtime gmtime_r
#pragma GCC poison getenv secure_getenv setenv putenv unsetenv
#pragma GCC poison initscr newterm endwin SDL_Init SDL_CreateWindow snd_pcm_open
#ifndef TERNO_FENCE_ALLOWS_FILES
#pragma GCC poison fopen freopen fdopen tmpfile fread ifstream ofstream fstream opendir
#endif
// clang-format on
