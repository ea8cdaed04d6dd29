/*
 * Feeds music strings and error tones to a Speaker and checks them against the tones and clock of
 * a HeadlessHost. Two times matter throughout: the host's clock, which shows how long a call held
 * the program, and the moment the speaker is free again, which decides when the next sound may
 * start. They differ because a note sounds for 7/8 of its length and the silent rest does not hold
 * the program.
 */
#include "sound/speaker.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"

namespace terno {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// GoogleTest builds a new fixture for each test, so clock, tones and player state start afresh.
// The host is declared first because the speaker is built on it.
class SpeakerTest : public testing::Test {
 protected:
  HeadlessHost host;
  Speaker speaker{host};
};

TEST_F(SpeakerTest, ReturnsWhenTheLastNoteStopsSoundingAndTheNextStringWaitsForItsSilence) {
  speaker.playMusic("L8 O3 F");
  EXPECT_EQ(host.now(), microseconds(218'750));  // the silent eighth runs on
  EXPECT_EQ(speaker.busyUntil(), milliseconds(250));

  speaker.playMusic("L8 O2 F");
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0], (Tone{699, microseconds(0), microseconds(218'750)}));
  EXPECT_EQ(host.tones()[1], (Tone{349, milliseconds(250), microseconds(218'750)}));
  EXPECT_EQ(host.now(), microseconds(250'000 + 218'750));
}

TEST_F(SpeakerTest, NotesOfOneStringFollowEachOtherAndTheProgramIsHeldUntilTheLastSounds) {
  speaker.playMusic("L8 O3 C L4 E");
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0], (Tone{523, microseconds(0), microseconds(218'750)}));
  EXPECT_EQ(host.tones()[1], (Tone{659, milliseconds(250), microseconds(437'500)}));
  EXPECT_EQ(host.now(), microseconds(250'000 + 437'500));
}

TEST_F(SpeakerTest, WorkDoneDuringTheSilentEighthDoesNotDelayTheNextNote) {
  speaker.playMusic("L8 O3 C");
  // 230 ms falls inside the silence, between 218.75 ms, when the note stops, and 250 ms, when the
  // next may start.
  host.sleepUntil(microseconds(230'000), false);  // the program draws something meanwhile
  speaker.playMusic("L8 O3 C");
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[1].start, milliseconds(250));

  // A program that comes back long after the silence starts the next note when it comes.
  host.sleepUntil(milliseconds(900), false);
  // The second note's silence ended at 500 ms, so nothing is left to wait for.
  speaker.playMusic("L8 O3 C");
  EXPECT_EQ(host.tones()[2].start, milliseconds(900));
}

TEST_F(SpeakerTest, RestsAreSilenceThatTheNextNoteWaitsFor) {
  speaker.playMusic("L4 N0");
  EXPECT_EQ(host.now(), microseconds(0));  // nothing sounds, so nothing holds the program
  EXPECT_TRUE(host.tones().empty());
  speaker.playMusic("L8 N0 C");
  ASSERT_EQ(host.tones().size(), 1u);
  // The rests add up across strings: 500 ms for the L4 and 250 ms for the L8.
  EXPECT_EQ(host.tones()[0].start, milliseconds(750));
  EXPECT_EQ(host.now(), microseconds(750'000 + 218'750));
}

TEST_F(SpeakerTest, BeepReturnsAtOnceAndWaitsForWhatSoundedBefore) {
  speaker.beep();
  EXPECT_EQ(host.now(), microseconds(0));
  ASSERT_EQ(host.tones().size(), 1u);
  EXPECT_EQ(host.tones()[0], (Tone{800, microseconds(0), milliseconds(220)}));

  // A note after the error tone waits for it; a second error tone waits for the note's silence.
  speaker.playMusic("L64 N41");
  EXPECT_EQ(host.tones()[1].start, milliseconds(220));
  speaker.beep();
  // The second beep holds the program until its tone can start, at 251.25 ms, but not for the 220
  // ms it sounds.
  EXPECT_EQ(host.now(), microseconds(220'000 + 31'250));
  EXPECT_EQ(host.tones()[2], (Tone{800, microseconds(220'000 + 31'250), milliseconds(220)}));
}

TEST_F(SpeakerTest, AStringWithoutNotesStillWaitsForTheSilenceBeforeIt) {
  speaker.playMusic("L8 O3 C");
  speaker.playMusic("O2 L16");
  // The clock moves from 218.75 to 250 ms though no tone is added.
  EXPECT_EQ(host.now(), milliseconds(250));
  EXPECT_EQ(host.tones().size(), 1u);
}

TEST_F(SpeakerTest, ThePlayerStateLastsFromOneStringToTheNext) {
  speaker.playMusic("O2 L8");
  speaker.playMusic("C");
  ASSERT_EQ(host.tones().size(), 1u);
  // C in octave 2 is 262 Hz; had the first string's octave been lost, the pitch could differ.
  EXPECT_EQ(host.tones()[0].frequencyHz, 262);
  EXPECT_EQ(host.tones()[0].length, microseconds(218'750));
  EXPECT_EQ(speaker.musicState(), (MusicState{2, 8}));
}

}  // namespace
}  // namespace terno
