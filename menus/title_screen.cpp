#include "console/fence.h"

#include "menus/title_screen.h"

#include <chrono>
#include <string_view>

#include "menus/menu_conventions.h"

#ifndef TERNO_VERSION
#error "TERNO_VERSION must name the game's version"
#endif

namespace terno {
namespace {

using std::chrono::milliseconds;

// The texts under the name and in the credits. Their cells are fixed, so each has an exact
// length; the version comes from the build.
constexpr int kNoticeLength = 15;
constexpr std::string_view kCreditGame = "3-D noughts & crosses";
constexpr std::string_view kCreditLines = "27 cells, 49 ways to win";
constexpr std::string_view kCreditLicence = "MIT License";
constexpr std::string_view kCreditSharing = "Share and enjoy";
static_assert(kCreditGame.size() == 21 && kCreditLines.size() == 24);
static_assert(kCreditLicence.size() == 11 && kCreditSharing.size() == 15);

// The arrows step about eight times a second: any faster and a quick display turns them into a
// blur, any slower and they crawl.
constexpr HostTime kMarqueeStep = milliseconds(125);

// While the title is not reading keys it looks at the clock this often, so that it sees a new
// second within a fortieth of one.
constexpr HostTime kClockLook = milliseconds(25);
constexpr int kClockLookUnits = static_cast<int>(kClockLook / kDelayUnit);

constexpr char kArrow[] = "\xCD\xAF";

// Watches for the title's next second: the next change of the time-of-day text after the
// watch began.
class SecondWatch {
 public:
  explicit SecondWatch(Console& console) : console_(console), startText_(console.timeOfDay()) {}
  bool came() { return console_.timeOfDay() != startText_; }

 private:
  Console& console_;
  std::string startText_;
};

void put(Console& console, int row, int column, std::string_view text, bool endLine = false) {
  console.setPrintPosition(row, column);
  console.printText(text, endLine);
}

std::string repeated(int count, char c) {
  return std::string(static_cast<std::size_t>(count), c);
}

// The notice under the name: the version, centred in its fifteen cells.
std::string noticeLine() {
  std::string text = "Version " TERNO_VERSION;
  if (text.size() > kNoticeLength) text.resize(kNoticeLength);
  const std::size_t left = (kNoticeLength - text.size()) / 2;
  return repeated(static_cast<int>(left), ' ') + text +
         repeated(static_cast<int>(kNoticeLength - left - text.size()), ' ');
}

// A double-line frame one cell further in for each depth beyond the menus' own frame.
void drawInnerFrame(Console& console, int depth) {
  const int top = 1 + depth;
  const int bottom = 25 - depth;
  const int left = 2 + depth;
  const int right = 79 - depth;
  const int width = right - left - 1;
  put(console, top, left, "\xC9" + repeated(width, '\xCD') + "\xBB", true);
  for (int row = top + 1; row < bottom; ++row) {
    put(console, row, left, "\xBA");
    put(console, row, right, "\xBA");
  }
  put(console, bottom, left, "\xC8" + repeated(width, '\xCD') + "\xBC");
}

void drawNameBox(Console& console) {
  put(console, 8, 37, " TERNO");
  put(console, 10, 35, "TIC TAC TOE");
  put(console, 7, 33, "  \xDA" + repeated(9, '\xDF') + "\xDB");
  put(console, 8, 33, "  \xB3");
  put(console, 8, 45, "\xDB");
  put(console, 9, 33, "\xDA\xC4\xD9" + repeated(9, ' ') + "\xDF\xDF\xDB");
  put(console, 10, 33, "\xB3");
  put(console, 10, 47, "\xDB");
  put(console, 11, 33, "\xC0" + repeated(13, '\xC4') + "\xDF");
}

void drawCredits(Console& console) {
  put(console, 14, 33, noticeLine());
  put(console, 16, 26, "  \xDA" + repeated(23, '\xDF') + "\xDB");
  put(console, 17, 26, "\xDA\xC4\xD9 " + std::string(kCreditGame) + " \xDB\xDC\xDC");
  put(console, 18, 26, "\xB3 " + std::string(kCreditLines) + "  \xDB");
  put(console, 19, 26, "\xC0" + repeated(27, '\xC4') + "\xDF");
  put(console, 20, 60, kCreditLicence);
  put(console, 21, 60, kCreditSharing);
}

// Waits for one tick without reading keys; a key typed meanwhile stays in the keyboard.
void waitForNextSecond(Console& console) {
  SecondWatch tick(console);
  while (!tick.came()) console.delayUnits(kClockLookUnits);
}

// Keeps the marquee at its step rate while the title waits in short slices of time.
class MarqueeClock {
 public:
  void stepIfDue(Console& console) {
    if (sinceStep_ < kMarqueeStep) return;
    stepTitleMarquee(console, phase_);
    sinceStep_ = HostTime::zero();
  }
  void passed(HostTime sliceLength) { sinceStep_ += sliceLength; }

 private:
  int phase_ = 1;
  HostTime sinceStep_ = kMarqueeStep;  // the first step comes at once
};

std::string_view marqueePattern(int phase) {
  // Each pattern is the group "arrow, blank, blank" shifted one column further right.
  static constexpr std::string_view kPatterns[4] = {
      "\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF",
      "\xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD",
      " \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  ",
      "  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF  \xCD\xAF ",
  };
  return kPatterns[phase - 1];
}

}  // namespace

void stepTitleMarquee(Console& console, int& marqueePhase) {
  const std::string_view pattern = marqueePattern(marqueePhase);
  put(console, 17, 5, pattern);
  put(console, 17, 55, pattern);
  marqueePhase = marqueePhase % 4 + 1;
}

std::string showTitleScreen(MenuContext& menu) {
  Console& console = menu.console;
  console.setColor(15, 0);
  console.clearScreen();
  drawMenuFrame(menu);
  drawInnerFrame(console, 1);
  drawInnerFrame(console, 2);
  drawNameBox(console);
  drawCredits(console);

  waitForNextSecond(console);
  waitForNextSecond(console);
  console.setColor(30);
  put(console, 8, 37, " TERNO ");
  put(console, 10, 35, "TIC TAC TOE");

  waitForNextSecond(console);
  console.setColor(15, 0);
  for (int j = 1; j <= 5; ++j) {
    for (int k = 1; k <= 3 * j; k += 3) {
      put(console, 17, k + 5, kArrow);
      put(console, 17, k + 54, kArrow);
    }
  }

  // Two ticks of moving arrows in which keys wait in the keyboard.
  MarqueeClock marquee;
  for (int n = 0; n < 2; ++n) {
    SecondWatch tick(console);
    while (!tick.came()) {
      marquee.stepIfDue(console);
      console.delayUnits(kClockLookUnits);
      marquee.passed(kClockLook);
    }
  }

  // Three more in which any key, also one typed earlier, ends the title at once.
  for (int n = 0; n < 3; ++n) {
    SecondWatch tick(console);
    for (;;) {
      const std::string key = console.pollKey();
      if (!key.empty()) return key;
      if (tick.came()) break;
      marquee.stepIfDue(console);
      console.waitPollPass();
      marquee.passed(kPollPass);
    }
  }
  return {};
}

}  // namespace terno
