// The check marks of the line cue and the game-over tune on the text edition's screen, in time
// with the notes: the game's own presentation of a completed line and its game-over tune, seen
// at the moment each note starts and at each call the core makes to the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/line_scoring.h"
#include "core/match.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/recording_screen.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using std::chrono::microseconds;
using testing_support::RecordingScreen;
using testing_support::ScreenCall;

const std::string kCheck = "\u221A";  // the square-root sign as the terminal shows it

std::string checks(int count, bool spaced) {
  std::string row;
  for (int k = 0; k < count; ++k) row += spaced ? kCheck + " " : kCheck;
  return row;
}

// A screen call and the prompt row as that call left it.
struct Seen {
  ScreenCall call;
  std::string row;
};

class SoundChecksTest : public testing::Test {
 protected:
  SoundChecksTest() {
    session.console.setColor(15, 0);
    session.screen->drawGameScreen();
    recording->clearCalls();
    host.setToneObserver([this](const Tone&) { rowAtEachNote.push_back(promptRow()); });
    recording->setCallObserver([this](const ScreenCall& c) { seen.push_back({c, promptRow()}); });
  }

  std::string promptRow() const { return host.textAt(23, 12, 17); }
  GameSettings& settings() { return session.settings; }

  // What the screen showed when the call was made, and when it was made.
  const Seen& at(const std::string& call) const {
    for (const Seen& s : seen) {
      if (s.call.call == call) return s;
    }
    ADD_FAILURE() << "no call " << call;
    static const Seen kNone{};
    return kNone;
  }

  // The prompt area as an earlier result leaves it.
  void writePromptLines() {
    const char* lines[] = {"Press S  to", "start a new ", "game.    "};
    for (int row = 23; row <= 25; ++row) {
      session.console.setPrintPosition(row, 12);
      session.console.printText(lines[row - 23]);
    }
  }

  HeadlessHost host;
  RecordingScreen* recording = nullptr;  // set while the session is built
  GameSession session{Edition::kText,
                      host,
                      [this](Console& console, const GameSettings& settings, GameState& state) {
                        auto screen = std::make_unique<RecordingScreen>(
                            state, std::make_unique<TextEditionScreen>(console, settings, state),
                            [this] { return host.now(); });
                        recording = screen.get();
                        return screen;
                      },
                      {}};

  std::vector<std::string> rowAtEachNote;
  std::vector<Seen> seen;
};

// Line 1 is cells 1, 2 and 3.
constexpr int kLine = 1;
const std::string kHighlightOff = "setLineHighlight 1 2 3 off";

TEST_F(SoundChecksTest, WithSoundOffTheThreeLineChecksStandAtOnceThroughThePause) {
  settings().soundOn = 0;
  presentCompletedLine(session.context, kLine, Side::X);
  const HostTime pause = kDelayUnit * 14 * settings().speed;
  EXPECT_TRUE(host.tones().empty());
  EXPECT_EQ(session.state.linesX, 1);
  for (const char* check : {"showLineCheck 1", "showLineCheck 2", "showLineCheck 3"}) {
    EXPECT_EQ(at(check).call.at, HostTime::zero()) << check;
  }
  EXPECT_EQ(at("showLineCheck 3").row, checks(3, true));
  // The highlight goes at the end of the pause, the checks still standing; then they go too.
  EXPECT_EQ(at(kHighlightOff).call.at, pause);
  EXPECT_EQ(at(kHighlightOff).row, checks(3, true));
  EXPECT_EQ(host.now(), pause);
  EXPECT_EQ(promptRow(), "      ");
}

TEST_F(SoundChecksTest, WithSoundOnTheLineChecksComeOnePerNoteAndAreGoneBeforeThePause) {
  presentCompletedLine(session.context, kLine, Side::X);
  const HostTime cue = microseconds(500'000 + 218'750);
  const HostTime pause = kDelayUnit * 14 * settings().speed;
  EXPECT_EQ(host.tones().size(), 3u);
  EXPECT_EQ(rowAtEachNote, (std::vector<std::string>{checks(1, true) + "    ",
                                                     checks(2, true) + "  ", checks(3, true)}));
  // The checks are cleared as the cue ends, so the pause shows the highlighted line alone.
  EXPECT_EQ(at("clearLineChecks").call.at, cue);
  EXPECT_EQ(at("clearLineChecks").row, "      ");
  EXPECT_EQ(at(kHighlightOff).call.at, cue + pause);
  EXPECT_EQ(at(kHighlightOff).row, "      ");
  EXPECT_EQ(host.now(), cue + pause);
}

TEST_F(SoundChecksTest, TheGameOverTuneClearsThePromptLinesAndLeavesSixChecksStanding) {
  writePromptLines();
  playGameOverTune(session.context);
  ASSERT_EQ(rowAtEachNote.size(), 6u);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(rowAtEachNote[static_cast<std::size_t>(k - 1)],
              checks(k, false) + std::string(static_cast<std::size_t>(6 - k), ' '))
        << "note " << k;
  }
  EXPECT_EQ(host.textAt(23, 12, 23), checks(6, false) + "      ");
  EXPECT_EQ(host.textAt(24, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(25, 12, 20), std::string(9, ' '));
}

TEST_F(SoundChecksTest, WithSoundOffTheGameOverTuneStillClearsThePromptLinesButShowsNoCheck) {
  settings().soundOn = 0;
  writePromptLines();
  playGameOverTune(session.context);
  EXPECT_TRUE(host.tones().empty());
  EXPECT_TRUE(recording->callsStartingWith("showTuneCheck").empty());
  EXPECT_EQ(host.textAt(23, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(24, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(25, 12, 20), std::string(9, ' '));
}

}  // namespace
}  // namespace terno
