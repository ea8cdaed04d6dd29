#include "platform/terminal/terminal_host.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/audio_output.h"
#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/signal_notes.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_type.h"

namespace terno {
namespace {

// Ctrl+\ ends the game like Ctrl+C: a core dump of a game waiting for a key shows nothing,
// and the terminal must come back either way.
constexpr int kMoreQuitSignals[] = {SIGQUIT};

// PC palette order (black, blue, green, cyan, red, magenta, brown, white) in curses' order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's line-drawing set stands in for box characters where the locale has no Unicode.
chtype lineDrawing(std::uint8_t code) {
  switch (code) {
    case 196:
    case 205:
      return ACS_HLINE;
    case 179:
    case 186:
      return ACS_VLINE;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 191:
    case 187:
    case 183:
    case 184:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 211:
    case 212:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 189:
    case 190:
      return ACS_LRCORNER;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 195:
    case 204:
    case 198:
    case 199:
      return ACS_LTEE;
    case 180:
    case 185:
    case 181:
    case 182:
      return ACS_RTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 219:
    case 220:
    case 223:
      return ACS_BLOCK;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    default:
      return 0;
  }
}

// The largest terminal the game's screen is drawn in. Curses keeps a few copies of the whole
// terminal, and coordinates past 32,767 overflow it: beyond this a notice stands instead.
constexpr int kLargestColumns = 1000;
constexpr int kLargestRows = 500;

// How long the rest of a key's sequence may take, as curses' Esc delay: ESCDELAY in
// milliseconds, 25 if it is not set.
std::chrono::milliseconds escDelay() {
  const char* text = std::getenv("ESCDELAY");
  if (text != nullptr) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value >= 0 && value <= 10'000) {
      return std::chrono::milliseconds(value);
    }
  }
  return std::chrono::milliseconds(25);
}

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// The terminal's size as it says, or 80 x 25 if it says nothing.
TerminalSize terminalSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return {kScreenRows, kScreenColumns};
  }
  return {size.ws_row, size.ws_col};
}

// The size curses is told, never larger than the largest the game draws in. Curses reads
// LINES and COLUMNS in place of the terminal's own size whenever it looks again.
TerminalSize sizeForCurses(TerminalSize size) {
  const TerminalSize told{std::min(size.rows, kLargestRows),
                          std::min(size.columns, kLargestColumns)};
  ::setenv("LINES", std::to_string(told.rows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(told.columns).c_str(), 1);
  return told;
}

// Waits until the terminal takes output or a signal comes; false on a signal. With a limit,
// false too when the time has passed.
bool awaitOutputRoom(int wakeFd, const timespec* limit) {
  pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
  const int ready = ::ppoll(fds, wakeFd >= 0 ? 2 : 1, limit, nullptr);
  if (ready <= 0) return false;
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw HostShutdown("the terminal went away", 1);
  }
  return (fds[0].revents & POLLOUT) != 0;
}

// A write of curses', which nothing can interrupt: a quit signal meanwhile ends the program in
// its handler, the terminal given back (signal_notes.h).
template <typename Write>
void cursesWrite(Write write) {
  signal_notes::noteWriting(true);
  write();
  signal_notes::noteWriting(false);
}

}  // namespace

// The ncurses side of the host: the SCREEN, the colour pairs and what was last drawn.
class TerminalHost::Screen {
 public:
  Screen() {
    // Curses is never told a size beyond the largest the game draws in, from the start.
    size_ = terminalSize();
    sizeForCurses(size_);
    errno = 0;
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
      // TERM was found in terminfo before (terminal_type.h), so what failed is the call itself:
      // out of descriptors or memory, mostly. Say so rather than guess at TERM.
      const int error = errno;
      throw std::runtime_error(std::string("cannot start the terminal: newterm: ") +
                               (error != 0 ? std::strerror(error) : "failed"));
    }
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // The keypad's own sequences (keypad transmit), which the host decodes itself; curses is
    // never asked to read.
    keypad(stdscr, TRUE);
    curs_set(0);
    cursorState_ = 0;
    const char* codeset = nl_langinfo(CODESET);
    unicode_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    if (has_colors()) {
      start_color();
      sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 128;
      colours_ = sixteenColours_ || COLOR_PAIRS >= 64;
      // Every cell is written in colours of its own, the screen a PC's white on black whatever
      // the terminal's own colours are: pair 0, the terminal's default, is used for none. Curses
      // is told the terminal's default is a colour of its own, or it would take white on black
      // for the default and write those cells in whatever the terminal's default is.
      assume_default_colors(-1, -1);
      const int foregrounds = sixteenColours_ ? 16 : 8;
      ownPairs_ = COLOR_PAIRS > foregrounds * 8;
      for (int fg = 0; fg < foregrounds && colours_; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
          const int pair = pairOf(fg, bg);
          if (pair == 0) continue;
          init_pair(static_cast<short>(pair),
                    static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0)),
                    kCursesColour[bg]);
        }
      }
    }
    // The rest of a larger terminal, and the notices, black as well.
    if (colours_) bkgdset(' ' | COLOR_PAIR(pairOf(7, 0)));
    cursesWrite([this] { checkSize(size_); });
  }

  ~Screen() { close(); }

  // Where the game's screen stands in the terminal, for the mouse.
  TerminalOrigin origin() const { return {top_, left_}; }

  // Gives the terminal back. Output stopped by Ctrl+S is let go on first, or the last of the
  // screen and every message after it would wait for the player's Ctrl+Q; a terminal that still
  // takes nothing (a link that stopped) gets what it takes without waiting, and curses is left
  // as it stands.
  void close() {
    if (screen_ == nullptr) return;
    signal_notes::restartOutput(STDOUT_FILENO);
    const timespec moment{0, 200'000'000};
    if (!awaitOutputRoom(-1, &moment)) {
      signal_notes::putTerminalBack();
      screen_ = nullptr;
      return;
    }
    cursesWrite([] {
      curs_set(1);
      endwin();
    });
    delscreen(screen_);
    screen_ = nullptr;
  }

  // Follows a change of the terminal's size, or a return from Ctrl+Z, after which the terminal
  // must be asked again for the keypad's sequences (and the mouse's reports).
  void followTerminal(bool mouse) {
    const TerminalSize size = terminalSize();
    cursesWrite([&] {
      keypad(stdscr, TRUE);
      if (mouse) enableTerminalMouse();
      if (size.rows != size_.rows || size.columns != size_.columns) {
        const TerminalSize told = sizeForCurses(size);
        resize_term(told.rows, told.columns);
        size_ = size;
      }
      checkSize(size_);
    });
  }

  bool open() const { return screen_ != nullptr; }
  bool tooSmall() const { return tooSmall_; }
  // Whether draw would write anything.
  bool wouldDraw(const Display& display) const {
    return !tooSmall_ && (display.changed || forceRedraw_);
  }
  bool unicode() const { return unicode_; }

 private:
  // Below 80 x 25, or beyond the largest size, a notice stands instead of the game; in a
  // larger terminal the game's screen stands in the middle, the rest left blank.
  void checkSize(TerminalSize size) {
    const int rows = size.rows;
    const int columns = size.columns;
    const bool small = rows < kScreenRows || columns < kScreenColumns;
    const bool large = rows > kLargestRows || columns > kLargestColumns;
    erase();
    if (small || large) {
      const std::string notice =
          (small ? std::string("needs 80 x 25")
                 : "terminal larger than " + std::to_string(kLargestColumns) + " x " +
                       std::to_string(kLargestRows)) +
          ", this terminal is " + std::to_string(columns) + " x " + std::to_string(rows);
      mvaddnstr(0, 0, notice.c_str(), std::min(columns, kLargestColumns));
      curs_set(0);
      cursorState_ = 0;
      refresh();
    } else {
      top_ = (rows - kScreenRows) / 2;
      left_ = (columns - kScreenColumns) / 2;
      forceRedraw_ = true;
    }
    tooSmall_ = small || large;
  }

 public:
  void draw(Display& display) {
    if (tooSmall_) return;
    if (!display.changed && !forceRedraw_) return;
    const TextScreen& screen = display.text;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const TextCell& cell = screen.at(row, column);
        TextCell& last = shadow_.at(row, column);
        if (!forceRedraw_ && cell == last) continue;
        last = cell;
        drawCell(top_ + row - 1, left_ + column - 1, cell);
      }
    }
    const TextCursor& cursor = screen.cursor;
    if (cursor.visible) {
      move(top_ + cursor.row - 1, left_ + cursor.column - 1);
      showCursor(cursor.lastScanLine - cursor.firstScanLine >= 8 ? 2 : 1);
    } else {
      showCursor(0);
    }
    if (forceRedraw_) clearok(curscr, TRUE);
    cursesWrite([] { refresh(); });
    forceRedraw_ = false;
    display.changed = false;
  }

 private:
  // The colour pair of a foreground (0-15, or 0-7 on 8-colour terminals) on a background: one
  // of its own for each. A terminal with too few pairs (64 for 8 colours) shows black on black,
  // which hides its text either way, in its own colours.
  int pairOf(int fg, int bg) const { return fg * 8 + bg + (ownPairs_ ? 1 : 0); }

  // Some terminals (screen, tmux) only change the cursor's shape with the "very visible" string
  // and never show a hidden cursor with it, so a hidden cursor is first made normal.
  void showCursor(int state) {
    if (state == cursorState_) return;
    if (state == 2 && cursorState_ == 0) curs_set(1);
    if (curs_set(state) == ERR && state == 2) curs_set(1);
    cursorState_ = state;
  }

  void drawCell(int y, int x, const TextCell& cell) {
    attr_t attributes = A_NORMAL;
    int pair = 0;
    const int fg = cell.foreground();
    const int bg = cell.background();
    if (colours_) {
      pair = pairOf(sixteenColours_ ? fg : (fg & 7), bg);
      if (!sixteenColours_ && fg >= 8) attributes |= A_BOLD;
    } else {
      if (bg != 0) attributes |= A_REVERSE;
      if (fg >= 8) attributes |= A_BOLD;
    }
    if (cell.blinking()) attributes |= A_BLINK;
    if (!unicode_) {
      if (const chtype line = lineDrawing(cell.character)) {
        mvaddch(y, x, line | attributes | COLOR_PAIR(pair));
        return;
      }
      mvaddch(y, x,
              static_cast<chtype>(static_cast<unsigned char>(cp437ToAscii(cell.character))) |
                  attributes | COLOR_PAIR(pair));
      return;
    }
    wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.character)), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, static_cast<short>(pair), nullptr);
    mvadd_wch(y, x, &glyph);
  }

  SCREEN* screen_ = nullptr;
  TerminalSize size_;  // the terminal's own, also beyond what curses is told
  bool ownPairs_ = false;
  bool unicode_ = false;
  bool colours_ = false;
  bool sixteenColours_ = false;
  bool tooSmall_ = false;
  bool forceRedraw_ = true;
  int top_ = 0;  // where the game's screen starts in the terminal
  int left_ = 0;
  int cursorState_ = 0;  // 0 hidden, 1 normal, 2 block, as curs_set knows them
  TextScreen shadow_{};
};

TerminalHost::TerminalHost(std::unique_ptr<AudioOutput> audio, TerminalOptions options)
    : RealHost(std::move(audio)), mouse_(options.mouse) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("needs a terminal on standard input and output");
  }
  if (const std::optional<std::string> refusal = refuseTerminalType(std::getenv("TERM"))) {
    throw std::runtime_error(*refusal);
  }
  std::setlocale(LC_ALL, "");
  escDelay_ = escDelay();
  // A crash must not leave the terminal raw and on the alternate screen.
  struct termios savedTermios {};
  const bool haveSavedTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  signal_notes::keepModeForFaults(haveSavedTermios ? STDIN_FILENO : -1, savedTermios, true);
  listenForSignals(kMoreQuitSignals);
  for (const int signal : kFaultSignals) std::signal(signal, signal_notes::onFaultSignal);

  // Two events bring no byte to read but need the host to look at once: a change of the
  // terminal's size, and a return from Ctrl+Z, after which the terminal must be asked again for
  // the keypad's sequences. Both are the host's alone: curses, which installs a resize handler
  // of its own only where none is, never learns a size the host has not told it.
  listenForAttentionSignal(SIGWINCH);
  listenForAttentionSignal(SIGCONT);
  screen_ = std::make_unique<Screen>();
  decoder_ = TerminalInputDecoder(screen_->unicode());
  if (mouse_) cursesWrite([] { enableTerminalMouse(); });
  // A terminal too small from the start holds the game before its first screen. The destructor
  // does not run for a constructor that throws, so the terminal is given back here.
  try {
    holdWhileTooSmall();
  } catch (...) {
    restore();
    throw;
  }
}

TerminalHost::~TerminalHost() {
  // The terminal first: a sound device that is slow to let go must not keep it from the user.
  restore();
  releaseAudio();
}

void TerminalHost::restore() {
  restoreAttentionSignals();
  awaitOwedRelease();
  if (screen_) screen_->close();
  signal_notes::noteWriting(false);
  restoreQuitSignals();
  for (const int signal : kFaultSignals) std::signal(signal, SIG_DFL);
  signal_notes::forgetModeForFaults();
}

bool TerminalHost::inputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0;
}

void TerminalHost::readTerminal(std::vector<TerminalInput>& inputs) {
  // A paste comes in pieces of the terminal's buffer; one pass reads a megabyte of it at
  // most, so that the game goes on meanwhile, and drops what the key queue has no room for.
  constexpr int kPiecesAtMost = 256;
  char buffer[4096];
  for (int piece = 0; piece < kPiecesAtMost && inputWaiting(); ++piece) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), inputs);
      heldSince_ = realNow();  // the rest of a sequence comes within the delay of its last byte
      continue;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) break;
    // The end of the input, or a terminal hung up: nothing will ever be read from it again.
    throw HostShutdown("the terminal went away", 1);
  }
  if (decoder_.holding() && realNow() - heldSince_ >= escDelay_) decoder_.giveUp(inputs);
}

void TerminalHost::takeInput(const std::vector<TerminalInput>& inputs) {
  for (const TerminalInput& input : inputs) {
    if (input.key) queueKey(*input.key);
    if (!input.mouse || !mouse_) continue;
    const TerminalMouse& mouse = *input.mouse;
    if (mouse.pressed) {
      releaseOwed_ = true;
      const TerminalOrigin origin = screen_->origin();
      if (const auto press = pointerPressAtTerminalCell(mouse.row, mouse.column, origin)) {
        queuePointerPress(*press);
      }
    }
    if (mouse.released) releaseOwed_ = false;
  }
}

void TerminalHost::readInput() {
  if (takeAttention()) {
    screen_->followTerminal(mouse_);
    holdWhileTooSmall();
  }
  std::vector<TerminalInput> inputs;
  readTerminal(inputs);
  takeInput(inputs);
}

void TerminalHost::awaitOwedRelease() {
  if (!releaseOwed_ || !screen_ || !screen_->open()) return;
  // A person's click lasts a tenth of a second or so; a button held longer is not waited for.
  constexpr auto kLongestClick = std::chrono::milliseconds(500);
  const auto giveUp = std::chrono::steady_clock::now() + kLongestClick;
  while (releaseOwed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return;
    std::vector<TerminalInput> inputs;
    try {
      readTerminal(inputs);
    } catch (const HostShutdown&) {
      return;
    }
    for (const TerminalInput& input : inputs) {
      if (input.mouse && input.mouse->released) releaseOwed_ = false;
    }
  }
}

void TerminalHost::present() {
  if (!screen_->wouldDraw(display_)) return;
  // Output the terminal does not take (Ctrl+S, a link that stopped) waits here, where a quit
  // signal still ends the run, rather than inside curses' write.
  while (!awaitOutputRoom(signalWakeFd(), nullptr)) {
    clearSignalWakes();
    checkSignals();
  }
  screen_->draw(display_);
}

void TerminalHost::holdWhileTooSmall() {
  if (!screen_->tooSmall()) return;
  const HostTime start = realNow();
  // Nothing is due while the notice stands but a key, a signal or a change of size, so the
  // wait has no deadline.
  while (screen_->tooSmall()) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
    const int ready = ::ppoll(fds, 2, nullptr, nullptr);
    if (ready < 0 && errno != EINTR) {
      throw HostShutdown(std::string("cannot wait for the terminal: ") + std::strerror(errno), 1);
    }
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      throw HostShutdown("the terminal went away", 1);
    }
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) clearSignalWakes();
    checkSignals();
    if (takeAttention()) screen_->followTerminal(mouse_);
    // What is typed behind the notice is not the game's: only a change of size counts.
    std::vector<TerminalInput> dropped;
    readTerminal(dropped);
    decoder_.giveUp(dropped);
  }
  heldTime_ += realNow() - start;
}

void TerminalHost::waitForInput(HostTime deadline, bool /*holding*/) {
  // The rest of a sequence cut short is waited for as long as an Esc's.
  if (decoder_.holding()) {
    deadline = std::min(deadline, heldSince_ + std::chrono::duration_cast<HostTime>(escDelay_));
  }
  const HostTime remaining = deadline - realNow();
  if (remaining <= HostTime::zero()) return;

  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  const auto secondsLeft = std::chrono::duration_cast<std::chrono::seconds>(remaining);
  const timespec timeout{static_cast<time_t>(secondsLeft.count()),
                         static_cast<long>((remaining - secondsLeft).count() * 1000)};
  const int ready = ::ppoll(fds, 2, &timeout, nullptr);
  if (ready < 0 && errno != EINTR) {
    throw HostShutdown(std::string("cannot wait for the terminal: ") + std::strerror(errno), 1);
  }
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // The terminal is gone; nothing will ever be read from it again.
    throw HostShutdown("the terminal went away", 1);
  }
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) clearSignalWakes();
}

}  // namespace terno
