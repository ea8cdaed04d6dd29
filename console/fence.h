#pragma once
// The fence around the game. Every source file of the game's floors (console, model, engine,
// sound, the screens and menus, notice, core) includes this header first. The game reaches the
// machine only through the console, the speaker and the edition screen; a call that would go
// around them is made a compile error here, and the error's first line names what to use
// instead: each forbidden name becomes an identifier of the form
//   FORBIDDEN_<name>_use_<what to use>_see_console_fence_h
// which the compiler reports as undeclared, at the line that used it.
//
// What is refused, and why:
//   - standard output and input (printf, puts, stdout, stderr, std::cout ...): the screen
//     belongs to the host, and a stray line would land in the middle of the game screen;
//   - exit, abort and the like: the program ends by unwinding to main(), so the host gives the
//     terminal back (Console::exitToSystem);
//   - sleeping, the wall clocks and the C clock (time, clock, std::chrono's clocks): every wait
//     goes through the host, whose clock is virtual in the tests (Console::delayUnits,
//     Console::timeOfDay; the speaker waits on Host::now);
//   - random sources of the library (rand, srand, std::random_device, the engines): the game's
//     draws come from the console's seeded source (Console::seedRandom, Console::randomUnit),
//     so a game can be played again;
//   - the environment and the working directory (getenv, getcwd ...): nothing the game does
//     depends on them;
//   - other processes and signals (system, popen, fork, kill, signal ...): only the hosts
//     handle signals;
//   - files and descriptors (fopen, open, read, write, std::ifstream ...): only the console
//     reads the help files (Console::openInputFile);
//   - threads and locks (std::thread, std::mutex ...): the game runs on one thread;
//   - the terminal, window and sound libraries: only the hosts under platform/ use them, and
//     the game's libraries have none of them on their link line (cmake/GameFence.cmake).
//
// A file that must use one of these names says so at its top, before this header, with one
// of the documented exceptions and a line saying why:
//   TERNO_FENCE_ALLOWS_FILES   the C file calls, open and read, and file streams (the
//                              console's help-file reader)
//
// Names that are forbidden only as a call are function-like macros, so that an ordinary member
// or variable of the same name (bool abort; HostTime time; a member write) still builds: a
// member function of such a name (void exit();) is renamed alike everywhere in the game's
// floors, so it builds and is called as ever there; a file outside them that calls it would not
// find it, so such a member is best named otherwise. Names that stand for a type or an object
// (stdout, std::steady_clock, std::mutex) are refused wherever they appear.
//
// The standard headers. The ones the game's floors may use are included here first, with the
// C and POSIX headers that declare the forbidden names, so that the library's own use of those
// names is behind us before they are turned: the error then lands in the game's file, never
// inside the library. A standard header not included here must be added here before a game
// file may use it (tools/check-layers says so). Refused, because what they are for is refused
// above: <iostream>, <fstream> (but in the console), <thread>, <mutex>, <shared_mutex>,
// <condition_variable>, <future>, <random>, <cstdio> and <stdio.h> (included here only for the
// library's own use; their names are refused one by one). The refused C++ headers are closed
// here, so including one later brings nothing, and what it would have brought is refused by
// name below. <chrono> stays for its durations; its clocks are refused. <atomic> stays for the
// search table alone: its entries are read and written as whole words, relaxed, so that the
// benchmark that solves the game may share one table among its threads; the game itself starts
// none, and its threads and locks stay refused.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <concepts>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#ifdef TERNO_FENCE_ALLOWS_FILES
#include <sys/stat.h>
#include <fstream>
#endif

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

// clang-format off

// The refused C++ headers, closed for libstdc++ and for the browser build's libc++.
#define _GLIBCXX_IOSTREAM 1
#define _GLIBCXX_THREAD 1
#define _GLIBCXX_MUTEX 1
#define _GLIBCXX_SHARED_MUTEX 1
#define _GLIBCXX_CONDITION_VARIABLE 1
#define _GLIBCXX_FUTURE 1
#define _GLIBCXX_RANDOM 1
#define _LIBCPP_IOSTREAM
#define _LIBCPP_THREAD
#define _LIBCPP_MUTEX
#define _LIBCPP_SHARED_MUTEX
#define _LIBCPP_CONDITION_VARIABLE
#define _LIBCPP_FUTURE
#define _LIBCPP_RANDOM
#ifndef TERNO_FENCE_ALLOWS_FILES
#define _GLIBCXX_FSTREAM 1
#define _LIBCPP_FSTREAM
#endif

// Standard output and input.
#undef stdout
#undef stderr
#undef stdin
#define stdout FORBIDDEN_stdout_use_Console_printText_see_console_fence_h
#define stderr FORBIDDEN_stderr_use_Console_printText_see_console_fence_h
#define stdin FORBIDDEN_stdin_use_Console_pollKey_see_console_fence_h
#define cout FORBIDDEN_cout_use_Console_printText_see_console_fence_h
#define cerr FORBIDDEN_cerr_use_Console_printText_see_console_fence_h
#define clog FORBIDDEN_clog_use_Console_printText_see_console_fence_h
#define cin FORBIDDEN_cin_use_Console_pollKey_see_console_fence_h
#define wcout FORBIDDEN_wcout_use_Console_printText_see_console_fence_h
#define wcerr FORBIDDEN_wcerr_use_Console_printText_see_console_fence_h
#define wclog FORBIDDEN_wclog_use_Console_printText_see_console_fence_h
#define wcin FORBIDDEN_wcin_use_Console_pollKey_see_console_fence_h
#define printf(...) FORBIDDEN_printf_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define fprintf(...) FORBIDDEN_fprintf_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define dprintf(...) FORBIDDEN_dprintf_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define vprintf(...) FORBIDDEN_vprintf_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define vfprintf(...) FORBIDDEN_vfprintf_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define puts(...) FORBIDDEN_puts_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define fputs(...) FORBIDDEN_fputs_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define putchar(...) FORBIDDEN_putchar_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define fputc(...) FORBIDDEN_fputc_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define perror(...) FORBIDDEN_perror_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define getchar(...) FORBIDDEN_getchar_use_Console_pollKey_see_console_fence_h(__VA_ARGS__)
#define scanf(...) FORBIDDEN_scanf_use_Console_pollKey_see_console_fence_h(__VA_ARGS__)

// Ending the program.
#define exit(...) FORBIDDEN_exit_use_Console_exitToSystem_see_console_fence_h(__VA_ARGS__)
#define _Exit(...) FORBIDDEN__Exit_use_Console_exitToSystem_see_console_fence_h(__VA_ARGS__)
#define quick_exit(...) FORBIDDEN_quick_exit_use_Console_exitToSystem_see_console_fence_h(__VA_ARGS__)
#define abort(...) FORBIDDEN_abort_use_Console_exitToSystem_or_throw_see_console_fence_h(__VA_ARGS__)
#define atexit(...) FORBIDDEN_atexit_use_a_destructor_see_console_fence_h(__VA_ARGS__)
#define at_quick_exit(...) FORBIDDEN_at_quick_exit_use_a_destructor_see_console_fence_h(__VA_ARGS__)

// Sleeping and the clocks.
#define sleep(...) FORBIDDEN_sleep_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define usleep(...) FORBIDDEN_usleep_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define nanosleep(...) FORBIDDEN_nanosleep_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define clock_nanosleep(...) FORBIDDEN_clock_nanosleep_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define sleep_for(...) FORBIDDEN_sleep_for_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define sleep_until(...) FORBIDDEN_sleep_until_use_Console_delayUnits_see_console_fence_h(__VA_ARGS__)
#define time(...) FORBIDDEN_time_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define clock(...) FORBIDDEN_clock_use_console_clock_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define clock_gettime(...) FORBIDDEN_clock_gettime_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define gettimeofday(...) FORBIDDEN_gettimeofday_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define localtime(...) FORBIDDEN_localtime_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define localtime_r(...) FORBIDDEN_localtime_r_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define gmtime(...) FORBIDDEN_gmtime_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define gmtime_r(...) FORBIDDEN_gmtime_r_use_Console_timeOfDay_see_console_fence_h(__VA_ARGS__)
#define system_clock FORBIDDEN_system_clock_use_Console_timeOfDay_see_console_fence_h
#define steady_clock FORBIDDEN_steady_clock_use_the_host_clock_Host_now_see_console_fence_h
#define high_resolution_clock FORBIDDEN_high_resolution_clock_use_the_host_clock_Host_now_see_console_fence_h
#define utc_clock FORBIDDEN_utc_clock_use_Console_timeOfDay_see_console_fence_h
#define tai_clock FORBIDDEN_tai_clock_use_Console_timeOfDay_see_console_fence_h
#define gps_clock FORBIDDEN_gps_clock_use_Console_timeOfDay_see_console_fence_h
#define file_clock FORBIDDEN_file_clock_use_Console_timeOfDay_see_console_fence_h

// Random sources.
#define rand(...) FORBIDDEN_rand_use_Console_randomUnit_see_console_fence_h(__VA_ARGS__)
#define srand(...) FORBIDDEN_srand_use_Console_seedRandom_see_console_fence_h(__VA_ARGS__)
#define random(...) FORBIDDEN_random_use_Console_randomUnit_see_console_fence_h(__VA_ARGS__)
#define srandom(...) FORBIDDEN_srandom_use_Console_seedRandom_see_console_fence_h(__VA_ARGS__)
#define drand48(...) FORBIDDEN_drand48_use_Console_randomUnit_see_console_fence_h(__VA_ARGS__)
#define random_device FORBIDDEN_random_device_use_Console_randomUnit_see_console_fence_h
#define mt19937 FORBIDDEN_mt19937_use_Console_randomUnit_see_console_fence_h
#define mt19937_64 FORBIDDEN_mt19937_64_use_Console_randomUnit_see_console_fence_h
#define default_random_engine FORBIDDEN_default_random_engine_use_Console_randomUnit_see_console_fence_h
#define minstd_rand FORBIDDEN_minstd_rand_use_Console_randomUnit_see_console_fence_h

// The environment and the working directory.
#define getenv(...) FORBIDDEN_getenv_the_game_depends_on_no_environment_see_console_fence_h(__VA_ARGS__)
#define secure_getenv(...) FORBIDDEN_secure_getenv_the_game_depends_on_no_environment_see_console_fence_h(__VA_ARGS__)
#define setenv(...) FORBIDDEN_setenv_the_game_depends_on_no_environment_see_console_fence_h(__VA_ARGS__)
#define putenv(...) FORBIDDEN_putenv_the_game_depends_on_no_environment_see_console_fence_h(__VA_ARGS__)
#define unsetenv(...) FORBIDDEN_unsetenv_the_game_depends_on_no_environment_see_console_fence_h(__VA_ARGS__)
#define environ FORBIDDEN_environ_the_game_depends_on_no_environment_see_console_fence_h
#define getcwd(...) FORBIDDEN_getcwd_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define chdir(...) FORBIDDEN_chdir_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)

// Other processes and signals.
#define system(...) FORBIDDEN_system_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define popen(...) FORBIDDEN_popen_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define pclose(...) FORBIDDEN_pclose_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define fork(...) FORBIDDEN_fork_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define execv(...) FORBIDDEN_execv_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define execvp(...) FORBIDDEN_execvp_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define execl(...) FORBIDDEN_execl_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define execlp(...) FORBIDDEN_execlp_the_game_starts_no_process_see_console_fence_h(__VA_ARGS__)
#define kill(...) FORBIDDEN_kill_only_platform_handles_signals_see_console_fence_h(__VA_ARGS__)
#define raise(...) FORBIDDEN_raise_only_platform_handles_signals_see_console_fence_h(__VA_ARGS__)
#define signal(...) FORBIDDEN_signal_only_platform_handles_signals_see_console_fence_h(__VA_ARGS__)
#define sigaction(...) FORBIDDEN_sigaction_only_platform_handles_signals_see_console_fence_h(__VA_ARGS__)

// Threads and locks.
#define thread FORBIDDEN_thread_the_game_runs_on_one_thread_see_console_fence_h
#define jthread FORBIDDEN_jthread_the_game_runs_on_one_thread_see_console_fence_h
#define this_thread FORBIDDEN_this_thread_use_Console_delayUnits_see_console_fence_h
#define mutex FORBIDDEN_mutex_the_game_runs_on_one_thread_see_console_fence_h
#define recursive_mutex FORBIDDEN_recursive_mutex_the_game_runs_on_one_thread_see_console_fence_h
#define shared_mutex FORBIDDEN_shared_mutex_the_game_runs_on_one_thread_see_console_fence_h
#define condition_variable FORBIDDEN_condition_variable_the_game_runs_on_one_thread_see_console_fence_h
#define async(...) FORBIDDEN_async_the_game_runs_on_one_thread_see_console_fence_h(__VA_ARGS__)

// Files and descriptors, but in the console's help-file reader.
#ifndef TERNO_FENCE_ALLOWS_FILES
#define fopen(...) FORBIDDEN_fopen_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define freopen(...) FORBIDDEN_freopen_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define fdopen(...) FORBIDDEN_fdopen_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define tmpfile(...) FORBIDDEN_tmpfile_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define fread(...) FORBIDDEN_fread_use_Console_readTextItem_see_console_fence_h(__VA_ARGS__)
#define fwrite(...) FORBIDDEN_fwrite_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define fgets(...) FORBIDDEN_fgets_use_Console_readTextItem_see_console_fence_h(__VA_ARGS__)
#define fscanf(...) FORBIDDEN_fscanf_use_Console_readNumberItem_see_console_fence_h(__VA_ARGS__)
#define opendir(...) FORBIDDEN_opendir_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define ifstream FORBIDDEN_ifstream_use_Console_openInputFile_see_console_fence_h
#define ofstream FORBIDDEN_ofstream_use_Console_openInputFile_see_console_fence_h
#define fstream FORBIDDEN_fstream_use_Console_openInputFile_see_console_fence_h
#define open(...) FORBIDDEN_open_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define read(...) FORBIDDEN_read_use_Console_readTextItem_or_pollKey_see_console_fence_h(__VA_ARGS__)
#endif
#define openat(...) FORBIDDEN_openat_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define creat(...) FORBIDDEN_creat_use_Console_openInputFile_see_console_fence_h(__VA_ARGS__)
#define write(...) FORBIDDEN_write_use_Console_printText_see_console_fence_h(__VA_ARGS__)
#define pread(...) FORBIDDEN_pread_use_Console_readTextItem_see_console_fence_h(__VA_ARGS__)
#define pwrite(...) FORBIDDEN_pwrite_use_Console_printText_see_console_fence_h(__VA_ARGS__)

// The terminal, window and sound libraries. Their headers declare these names; as a qualified
// name that nothing declares, each makes such a header, or a call, fail at its first use.
#define initscr FORBIDDEN_curses_only_platform_terminal_uses_it_see_console_fence_h::refused
#define newterm FORBIDDEN_curses_only_platform_terminal_uses_it_see_console_fence_h::refused
#define endwin FORBIDDEN_curses_only_platform_terminal_uses_it_see_console_fence_h::refused
#define SDL_Init FORBIDDEN_SDL_only_platform_window_uses_it_see_console_fence_h::refused
#define SDL_CreateWindow FORBIDDEN_SDL_only_platform_window_uses_it_see_console_fence_h::refused
#define snd_pcm_open FORBIDDEN_ALSA_only_platform_audio_uses_it_see_console_fence_h::refused

// clang-format on
