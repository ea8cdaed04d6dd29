// The check marks of the line cue and the game-over tune on the text edition's screen, in time
// with the notes: seen at the moment each note starts, and after the cue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_host.h"
#include "sound/sound_cues.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

const std::string kCheck = "\u221A";  // the square-root sign as the terminal shows it

std::string checks(int count, bool spaced) {
  std::string row;
  for (int k = 0; k < count; ++k) row += spaced ? kCheck + " " : kCheck;
  return row;
}

class SoundChecksTest : public testing::Test {
 protected:
  SoundChecksTest() {
    console.setColor(15, 0);
    screen.drawGameScreen();
    host.setToneObserver([this](const Tone&) { rowAtEachNote.push_back(promptRow()); });
  }

  std::string promptRow() const { return host.textAt(23, 12, 17); }

  // The prompt area as an earlier result leaves it.
  void writePromptLines() {
    const char* lines[] = {"Press S  to", "start a new ", "game.    "};
    for (int row = 23; row <= 25; ++row) {
      console.setPrintPosition(row, 12);
      console.printText(lines[row - 23]);
    }
  }

  // What the game does around a completed line: the cue, the pause, and with sound off the
  // clearing of the marks that stood through the pause.
  void presentLine() {
    sound.playLineCue(kTurnX, [this](int k) { screen.showLineCheck(k); });
    if (settings.soundOn == 1) screen.clearLineChecks();
    rowAfterCue = promptRow();
    timeAfterCue = host.now();
    console.delayUnits(14 * settings.speed);
    rowAfterPause = promptRow();
    if (settings.soundOn == 0) screen.clearLineChecks();
  }

  HeadlessHost host;
  Console console{host, {}};
  GameSettings settings = GameSettings::startValues(Edition::kText);
  GameState state;
  TextEditionScreen screen{console, settings, state};
  Speaker speaker{host};
  SoundCues sound{speaker, settings};

  std::vector<std::string> rowAtEachNote;
  std::string rowAfterCue;
  std::string rowAfterPause;
  HostTime timeAfterCue{0};
};

TEST_F(SoundChecksTest, WithSoundOffTheThreeLineChecksStandAtOnceThroughThePause) {
  settings.soundOn = 0;
  presentLine();
  EXPECT_TRUE(host.tones().empty());
  EXPECT_EQ(timeAfterCue, HostTime::zero());
  EXPECT_EQ(rowAfterCue, checks(3, true));
  EXPECT_EQ(rowAfterPause, checks(3, true));
  EXPECT_EQ(host.now(), kDelayUnit * 14 * settings.speed);
  EXPECT_EQ(promptRow(), "      ");
}

TEST_F(SoundChecksTest, WithSoundOnTheLineChecksComeOnePerNoteAndAreGoneBeforeThePause) {
  presentLine();
  EXPECT_EQ(rowAtEachNote, (std::vector<std::string>{checks(1, true) + "    ",
                                                     checks(2, true) + "  ", checks(3, true)}));
  EXPECT_EQ(rowAfterCue, "      ");
  EXPECT_EQ(rowAfterPause, "      ");
  EXPECT_EQ(timeAfterCue, std::chrono::microseconds(500'000 + 218'750));
}

TEST_F(SoundChecksTest, TheGameOverTuneClearsThePromptLinesAndLeavesSixChecksStanding) {
  writePromptLines();
  screen.clearPromptLines();
  sound.playGameOverTune([this](int k) { screen.showTuneCheck(k); });
  ASSERT_EQ(rowAtEachNote.size(), 6u);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(rowAtEachNote[static_cast<std::size_t>(k - 1)],
              checks(k, false) + std::string(static_cast<std::size_t>(6 - k), ' '))
        << "note " << k;
  }
  EXPECT_EQ(host.textAt(23, 12, 23), checks(6, false) + "      ");
  EXPECT_EQ(host.textAt(24, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(25, 12, 20), std::string(9, ' '));

  // With sound off the prompt lines are cleared all the same, and no check appears.
  settings.soundOn = 0;
  writePromptLines();
  screen.clearPromptLines();
  sound.playGameOverTune([this](int k) { screen.showTuneCheck(k); });
  EXPECT_EQ(host.tones().size(), 6u);
  EXPECT_EQ(host.textAt(23, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(24, 12, 23), std::string(12, ' '));
  EXPECT_EQ(host.textAt(25, 12, 20), std::string(9, ' '));
}

}  // namespace
}  // namespace terno
