#include "menus/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/main_loop.h"
#include "core/menus_from_game.h"
#include "graphics/graphics_edition_screen.h"
#include "menus/menus.h"
#include "model/game_state.h"
#include "platform/cp437.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "sound/speaker.h"

namespace terno {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The title takes its time from the clock; it must see a new second soon after it comes.
constexpr HostTime kNoticeWithin = milliseconds(30);

// A host in front of the headless one that keeps every screen the title shows while it waits,
// with the virtual time at which it first showed, and the time of the first key poll.
class WatchingHost final : public Host {
 public:
  struct Frame {
    HostTime shownAt;
    TextScreen screen;
  };

  explicit WatchingHost(HeadlessHost& inner) : inner_(inner) {}

  HostTime now() override { return inner_.now(); }
  HostTime timeOfDayAtStart() override { return inner_.timeOfDayAtStart(); }
  void sleepUntil(HostTime until, bool wakeOnKey) override {
    const TextScreen& screen = inner_.display().text;
    if (frames_.empty() || frames_.back().screen.cells != screen.cells) {
      frames_.push_back({now(), screen});
    }
    inner_.sleepUntil(until, wakeOnKey);
  }
  std::optional<PcKey> readKey() override {
    if (!firstPollAt_) firstPollAt_ = now();
    return inner_.readKey();
  }
  Display& display() override { return inner_.display(); }
  void playTone(const Tone& tone) override { inner_.playTone(tone); }

  const std::vector<Frame>& frames() const { return frames_; }
  std::optional<HostTime> firstPollAt() const { return firstPollAt_; }

 private:
  HeadlessHost& inner_;
  std::vector<Frame> frames_;
  std::optional<HostTime> firstPollAt_;
};

// One run of the title, starting at 12:00:00 and the given part of a second.
struct TitleRun {
  explicit TitleRun(HostTime intoSecond = HostTime::zero())
      : intoSecond(intoSecond), headless(hours(12) + intoSecond) {}

  // The virtual time of the n-th change of the time-of-day text.
  HostTime tickAt(int n) const { return seconds(n) - intoSecond; }
  void show() { endedBy = showTitleScreen(context); }

  HostTime intoSecond;
  HeadlessHost headless;
  WatchingHost host{headless};
  Console console{host, {}};
  GameSettings settings = GameSettings::startValues(Edition::kGraphics);
  Speaker speaker{host};
  MenuContext context{console, settings, speaker, Edition::kGraphics};
  std::string endedBy;  // the key that ended the title, empty when its time ran out
};

std::string rowText(const TextScreen& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += cp437ToUtf8(screen.at(row, column).character);
  }
  return text;
}

std::string repeat(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The arrow rows of each phase, as the player sees them: the group "arrow, two blanks" shifted
// one column further right each time.
const std::string kArrow = "═»";
const std::vector<std::string> kMarquee = {
    "»" + repeat(5, "  " + kArrow),
    repeat(5, kArrow + "  ") + "═",
    " " + repeat(5, kArrow + "  "),
    "  " + repeat(4, kArrow + "  ") + kArrow + " ",
};

// The phase (1..4) that row 17 shows on both sides of the panel, or 0 for none.
int marqueePhaseShown(const TextScreen& screen) {
  const std::string left = rowText(screen, 17, 5, 25);
  const std::string right = rowText(screen, 17, 55, 75);
  if (left != right) return 0;
  const auto found = std::find(kMarquee.begin(), kMarquee.end(), left);
  return found == kMarquee.end() ? 0 : static_cast<int>(found - kMarquee.begin()) + 1;
}

bool isNameCell(int row, int column) {
  return (row == 8 && column >= 37 && column <= 43) || (row == 10 && column >= 35 && column <= 45);
}

bool anyBlinking(const TextScreen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& cell) { return cell.blinking(); });
}

std::string rightTrimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::vector<std::string> fixtureLines(const std::string& name) {
  std::ifstream in(std::string(TERNO_TEST_DATA) + "/" + name);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(rightTrimmed(line));
  return lines;
}

TEST(TitleScreen, DrawsFramesNameBoxAndCreditsAtTheirCells) {
  TitleRun run;
  run.headless.pause(hours(1)).keys("z");
  run.show();

  const TextScreen& drawn = run.host.frames().front().screen;
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    lines.push_back(rightTrimmed(rowText(drawn, row, 1, kScreenColumns)));
  }
  const std::vector<std::string> expected = fixtureLines("title_screen.txt");
  EXPECT_EQ(lines, expected);

  // All of it bright on black, with the cursor out of the way, until the name starts blinking.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(drawn.at(row, column).attribute, makeAttribute(15, 0, false))
          << "row " << row << " column " << column;
    }
  }
  EXPECT_FALSE(drawn.cursor.visible);
}

class TitleTiming : public ::testing::TestWithParam<int> {};

TEST_P(TitleTiming, WithoutAKeyRunsEightTicks) {
  TitleRun run{milliseconds(GetParam())};
  run.headless.pause(hours(1)).keys("z");
  run.show();

  // Eight changes of the time-of-day text, not eight seconds: between seven and eight.
  EXPECT_GE(run.host.now(), run.tickAt(8));
  EXPECT_LT(run.host.now(), run.tickAt(8) + kNoticeWithin);
  EXPECT_EQ(run.console.timeOfDay(), "12:00:08");
  EXPECT_EQ(run.endedBy, "");

  // Keys are read only in the last three ticks.
  ASSERT_TRUE(run.host.firstPollAt());
  EXPECT_GE(*run.host.firstPollAt(), run.tickAt(5));
  EXPECT_LT(*run.host.firstPollAt(), run.tickAt(5) + kNoticeWithin);
}

TEST_P(TitleTiming, NameBlinksFromTheSecondTick) {
  TitleRun run{milliseconds(GetParam())};
  run.headless.pause(hours(1)).keys("z");
  run.show();

  const auto& frames = run.host.frames();
  const auto blinking = std::find_if(frames.begin(), frames.end(), [](const auto& frame) {
    return frame.screen.at(8, 38).blinking();
  });
  ASSERT_NE(blinking, frames.end());
  EXPECT_GE(blinking->shownAt, run.tickAt(2));
  EXPECT_LT(blinking->shownAt, run.tickAt(2) + kNoticeWithin);
  for (auto before = frames.begin(); before != blinking; ++before) {
    EXPECT_FALSE(anyBlinking(before->screen)) << "at " << before->shownAt.count() << " us";
  }

  // The name and "TIC TAC TOE" blink in yellow to the end; nothing else does.
  const TextScreen& last = run.headless.display().text;
  EXPECT_EQ(rowText(last, 8, 37, 43), " TERNO ");
  EXPECT_EQ(rowText(last, 10, 35, 45), "TIC TAC TOE");
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TextCell& cell = last.at(row, column);
      EXPECT_EQ(cell.blinking(), isNameCell(row, column)) << "row " << row << " column " << column;
      if (isNameCell(row, column)) {
        EXPECT_EQ(cell.attribute, makeAttribute(14, 0, true));
      }
    }
  }
  EXPECT_EQ(run.console.currentForeground(), 15);
  EXPECT_EQ(run.console.currentBackground(), 0);
}

TEST_P(TitleTiming, ArrowsRunThroughTheFourPhasesFromTheThirdTick) {
  TitleRun run{milliseconds(GetParam())};
  run.headless.pause(hours(1)).keys("z");
  run.show();

  const auto& frames = run.host.frames();
  const auto first = std::find_if(frames.begin(), frames.end(), [](const auto& frame) {
    return rowText(frame.screen, 17, 5, 25) != std::string(21, ' ');
  });
  ASSERT_NE(first, frames.end());
  EXPECT_GE(first->shownAt, run.tickAt(3));
  EXPECT_LT(first->shownAt, run.tickAt(3) + kNoticeWithin);

  // From then on every screen shows the next phase, on both sides, at a pace the eye follows:
  // neither a blur nor a crawl.
  int expectedPhase = 1;
  std::vector<int> seen(5, 0);
  for (auto frame = first; frame != frames.end(); ++frame) {
    ASSERT_EQ(marqueePhaseShown(frame->screen), expectedPhase)
        << "at " << frame->shownAt.count() << " us";
    ++seen[static_cast<std::size_t>(expectedPhase)];
    expectedPhase = expectedPhase % 4 + 1;
    if (frame != first) {
      const HostTime step = frame->shownAt - std::prev(frame)->shownAt;
      EXPECT_GE(step, milliseconds(1000 / 30));
      EXPECT_LE(step, milliseconds(500));
    }
  }
  for (int phase = 1; phase <= 4; ++phase) EXPECT_GE(seen[phase], 3) << "phase " << phase;
  // They keep moving to the end, also while the title reads keys.
  EXPECT_GT(frames.back().shownAt, run.tickAt(8) - milliseconds(500));
}

INSTANTIATE_TEST_SUITE_P(StartingIntoTheSecond, TitleTiming, ::testing::Values(0, 400, 999),
                         ::testing::PrintToStringParamName());

TEST(TitleScreen, KeyTypedEarlyEndsItAtTheStartOfTheLastPhase) {
  struct Case {
    PcKey key;
    std::string endedBy;
  };
  for (const Case& c : {Case{charKey('q'), "q"}, Case{kEnterKey, "\r"},
                        Case{scanKey(scan::kUp), std::string{'\0', 'H'}}}) {
    TitleRun run{milliseconds(300)};
    run.headless.key(c.key).keys("z");
    run.show();
    EXPECT_GE(run.host.now(), run.tickAt(5));
    EXPECT_LT(run.host.now(), run.tickAt(5) + kNoticeWithin);
    EXPECT_EQ(run.endedBy, c.endedBy);
    // The title took that one key and no other; it goes no further.
    EXPECT_EQ(run.console.pollKey(), "z");
  }
}

TEST(TitleScreen, KeyInTheLastPhaseEndsItAtOnce) {
  for (const int afterMs : {0, 1500, 2900}) {
    TitleRun run{milliseconds(200)};
    run.headless.pause(milliseconds(afterMs)).keys("az");
    run.show();
    ASSERT_TRUE(run.host.firstPollAt());
    // The pause starts at the first poll, when the last phase begins.
    EXPECT_EQ(run.host.now(), *run.host.firstPollAt() + milliseconds(afterMs));
    EXPECT_LT(run.host.now(), run.tickAt(8));
    EXPECT_EQ(run.endedBy, "a");
    EXPECT_EQ(run.console.pollKey(), "z");
  }
}

TEST(TitleScreen, MarqueeStepDrawsOnlyTheArrowRowsAndWraps) {
  for (int phase = 1; phase <= 4; ++phase) {
    TitleRun run;
    run.console.setColor(15, 0);
    run.console.clearScreen();
    int marqueePhase = phase;
    stepTitleMarquee(run.console, marqueePhase);
    EXPECT_EQ(marqueePhase, phase % 4 + 1);
    EXPECT_EQ(run.headless.textAt(17, 5, 25), kMarquee[static_cast<std::size_t>(phase - 1)]);
    EXPECT_EQ(run.headless.textAt(17, 55, 75), kMarquee[static_cast<std::size_t>(phase - 1)]);
    EXPECT_EQ(run.headless.textAt(17, 1, 4), "    ");
    EXPECT_EQ(run.headless.textAt(17, 26, 54), std::string(29, ' '));
    EXPECT_EQ(run.headless.textAt(17, 76, 80), "     ");
  }
}

// The game's start-up reaches the title through the menus; it leaves the colours the
// following menus expect.
TEST(TitleScreen, MenusShowItAndItLeavesBrightOnBlack) {
  TitleRun run{milliseconds(500)};
  run.headless.check([&] {
    EXPECT_EQ(run.headless.textAt(8, 38, 42), "TERNO");
    EXPECT_EQ(run.headless.textAt(10, 35, 45), "TIC TAC TOE");
  });
  run.headless.keys("q");
  Menus menus(run.context);
  EXPECT_EQ(menus.showTitleScreen(), "q");
  EXPECT_EQ(run.console.currentForeground(), 15);
  EXPECT_EQ(run.console.currentBackground(), 0);
}

// At start-up the graphics edition's title gives way to the variations menu on a cleared screen:
// nothing of the title's frames, name box or credits is left around the menu.
TEST(TitleScreen, TheVariationsMenuFollowsOnAClearedScreen) {
  HeadlessHost host;
  GameSession session(Edition::kGraphics, host,
                      [](Console& console, const GameSettings& settings,
                         GameState& state) -> std::unique_ptr<EditionScreen> {
                        return std::make_unique<GraphicsEditionScreen>(console, settings, state);
                      },
                      {TERNO_HELP_DATA});
  bool sawTitle = false;
  bool sawMenu = false;
  host.setKeySource([&]() -> std::optional<PcKey> {
    if (host.textAt(8, 38, 42) == "TERNO") sawTitle = true;
    if (host.textAt(2, 33, 47) != "GAME VARIATIONS") return std::nullopt;
    sawMenu = true;
    std::string screen;
    for (int row = 1; row <= kScreenRows; ++row) screen += host.textAt(row, 1, kScreenColumns);
    EXPECT_EQ(screen.find("TERNO"), std::string::npos);
    EXPECT_EQ(screen.find("TIC TAC TOE"), std::string::npos);
    EXPECT_EQ(screen.find("MIT"), std::string::npos);
    EXPECT_EQ(screen.find('\xAF'), std::string::npos);  // the marquee's arrows
    throw ScriptFinished{};
  });
  try {
    startUp(session.context);
  } catch (const ScriptFinished&) {
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawMenu);
}

}  // namespace
}  // namespace terno
