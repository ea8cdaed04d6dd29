#include "platform/terminal/terminal_host.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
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
#include "platform/terminal/terminal_keys.h"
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

}  // namespace

// The ncurses side of the host: the SCREEN, the colour pairs and what was last drawn.
class TerminalHost::Screen {
 public:
  Screen() {
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("cannot start the terminal (is TERM set?)");
    set_term(screen_);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Every SS3 keypad sequence is ours to decode, also where the terminal's entry already
    // names it (xterm's keypad corners): the keypad then types its digits wherever it is used.
    for (const char finalByte : std::string_view(kKeypadFinals)) {
      const char sequence[] = {'\033', 'O', finalByte, '\0'};
      define_key(sequence, 0);
      define_key(sequence, keypadKeyCode(finalByte));
    }
    nodelay(stdscr, TRUE);
    curs_set(0);
    cursorState_ = 0;
    const char* codeset = nl_langinfo(CODESET);
    unicode_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    if (has_colors()) {
      start_color();
      sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 128;
      colours_ = sixteenColours_ || COLOR_PAIRS >= 64;
      // ncurses ends every update in the colours of pair 0 and starts the next from there. Pair
      // 0 is made the game's own text colour, bright white on black, so that a cursor blinking
      // in it costs a character or two instead of two colour changes.
      if (sixteenColours_) assume_default_colors(kCursesColour[7] + 8, kCursesColour[0]);
      const int foregrounds = sixteenColours_ ? 16 : 8;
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
    checkSize();
  }

  ~Screen() { close(); }

  // Where the game's screen stands in the terminal, for the mouse.
  TerminalOrigin origin() const { return {top_, left_}; }

  void close() {
    if (screen_ == nullptr) return;
    curs_set(1);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }

  bool open() const { return screen_ != nullptr; }
  bool tooSmall() const { return tooSmall_; }

  // Re-reads the terminal's size. Below 80 x 25 a notice stands instead of the game; in a
  // larger terminal the game's screen stands in the middle, the rest blank.
  void checkSize() {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    const bool small = rows < kScreenRows || columns < kScreenColumns;
    erase();
    if (small) {
      const std::string notice = "needs 80 x 25, this terminal is " + std::to_string(columns) +
                                 " x " + std::to_string(rows);
      mvaddnstr(0, 0, notice.c_str(), columns);
      curs_set(0);
      cursorState_ = 0;
      refresh();
    } else {
      top_ = (rows - kScreenRows) / 2;
      left_ = (columns - kScreenColumns) / 2;
      forceRedraw_ = true;
    }
    tooSmall_ = small;
  }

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
    refresh();
    forceRedraw_ = false;
    display.changed = false;
  }

 private:
  // The colour pair of a foreground (0-15, or 0-7 on 8-colour terminals) on a background. Pair 0
  // is ncurses' default: bright white on black where there are 16 colours, else the terminal's
  // own white on black, which black on black never uses.
  int pairOf(int fg, int bg) const {
    constexpr int kBrightWhiteOnBlack = 15 * 8;
    const int pair = fg * 8 + bg;
    if (!sixteenColours_) return pair;
    if (pair == kBrightWhiteOnBlack) return 0;
    if (pair == 0) return kBrightWhiteOnBlack;
    return pair;
  }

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
    : RealHost(std::move(audio)) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("needs a terminal on standard input and output");
  }
  if (const std::optional<std::string> refusal = refuseTerminalType(std::getenv("TERM"))) {
    throw std::runtime_error(*refusal);
  }
  std::setlocale(LC_ALL, "");
  // A crash must not leave the terminal raw and on the alternate screen.
  struct termios savedTermios {};
  const bool haveSavedTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  signal_notes::keepModeForFaults(haveSavedTermios ? STDIN_FILENO : -1, savedTermios, true);
  listenForSignals(kMoreQuitSignals);
  for (const int signal : kFaultSignals) std::signal(signal, signal_notes::onFaultSignal);

  screen_ = std::make_unique<Screen>();
  if (options.mouse) enableTerminalMouse();
  // Two events bring no byte to read but need curses to be asked at once: a change of the
  // terminal's size (its KEY_RESIZE) and a return from Ctrl+Z, after which curses switches the
  // keypad's key codes on again only in its next read, so that the first arrow key would come
  // in the wrong form (Esc and two letters). The resize signal still reaches curses' own
  // handler, which records the new size.
  listenForAttentionSignal(SIGWINCH);
  listenForAttentionSignal(SIGCONT);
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
  restoreQuitSignals();
  for (const int signal : kFaultSignals) std::signal(signal, SIG_DFL);
  signal_notes::forgetModeForFaults();
}

bool TerminalHost::inputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0;
}

void TerminalHost::readInput() {
  // ncurses reads ahead, so once it has bytes it may hold more than the terminal shows; ask it
  // again only when the terminal has sent something, which keeps an idle pass to two syscalls.
  const bool asked = takeAttention();
  if (!asked && !inputWaiting()) return;
  wint_t character = 0;
  for (;;) {
    const int result = get_wch(&character);
    if (result == ERR) return;
    if (result == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        screen_->checkSize();
        holdWhileTooSmall();
        continue;
      }
      if (character == KEY_MOUSE) {
        const TerminalMouseReport report = readTerminalMouse(screen_->origin());
        if (report.pressed) releaseOwed_ = true;
        if (report.released) releaseOwed_ = false;
        if (report.press) queuePointerPress(*report.press);
        continue;
      }
      if (const auto key = translateTerminalKeyCode(static_cast<int>(character))) queueKey(*key);
      continue;
    }
    if (const auto key = translateTerminalCharacter(static_cast<char32_t>(character))) {
      queueKey(*key);
    }
  }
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
    wint_t character = 0;
    int result = 0;
    while ((result = get_wch(&character)) != ERR) {
      if (result == KEY_CODE_YES && character == KEY_MOUSE &&
          readTerminalMouse(screen_->origin()).released) {
        releaseOwed_ = false;
      }
    }
  }
}

void TerminalHost::present() {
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
    takeAttention();
    // What is typed behind the notice is not the game's: only a change of size counts.
    wint_t character = 0;
    for (int result; (result = get_wch(&character)) != ERR;) {
      if (result == KEY_CODE_YES && character == KEY_RESIZE) screen_->checkSize();
    }
  }
  heldTime_ += realNow() - start;
}

void TerminalHost::waitForInput(HostTime deadline, bool /*holding*/) {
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
