/*
 * Checks which tones the sound cues produce, when they start and how long they last, with the
 * sound setting on and off. A test builds a CueRig, adjusts its settings and then calls a cue; the
 * tones go through the speaker into the headless host's list, and the host's clock shows how long
 * the cue held the program. One parameterised test runs the table of cases, and separate tests
 * cover the per-note callbacks and the spacing of consecutive cues.
 */
#include "sound/sound_cues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"

namespace terno {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A fresh speaker for every cue, so that each starts at time 0. The check marks a cue says are
// due are noted with the number of tones sounded before them, so that a test sees where the
// marks fall between the notes.
struct CueRig {
  // Members are built in the order declared, so the host must stay ahead of the speaker that uses
  // it, and both speaker and settings ahead of the cues.
  HeadlessHost host;
  Speaker speaker{host};
  GameSettings settings;
  // The tests change settings after this is built and expect the cue to follow the new values.
  SoundCues cues{speaker, settings};
  std::vector<std::string> marks;
  NoteMark noteMark() {
    // The callback holds a pointer to this rig, so the rig must stay in place for as long as the
    // callback can be called.
    return [this](int k) {
      marks.push_back(std::to_string(k) + " after " + std::to_string(host.tones().size()) +
                      " tones");
    };
  }
};

using Cue = std::function<void(SoundCues&)>;

struct CueCase {
  const char* name;
  Cue cue;
  // Decides the pitch of O's cues: a mark of O is 349 Hz against the computer and 699 Hz against a
  // person.
  short opponentMode;
  std::vector<int> frequenciesHz;
  // Needs one entry for each frequency, since the test indexes both lists with the same k and
  // checks only the frequencies against the tone count.
  std::vector<long long> noteLengthsUs;  // from one note's start to the next
  // When true, the run with sound off must give the same tones and timing as the run with sound
  // on.
  bool soundsWithSoundOff;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CueCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CueCase& c, std::ostream* out) {
  *out << c.name;
}

class CueTones : public testing::TestWithParam<CueCase> {};

TEST_P(CueTones, PlaysItsNotesAndObeysTheSoundSetting) {
  const CueCase& c = GetParam();
  for (const short soundOn : {1, 0}) {
    CueRig rig;
    rig.settings.soundOn = soundOn;
    rig.settings.opponentMode = c.opponentMode;
    c.cue(rig.cues);
    if (soundOn == 0 && !c.soundsWithSoundOff) {
      EXPECT_TRUE(rig.host.tones().empty()) << c.name;
      EXPECT_EQ(rig.host.now(), HostTime::zero()) << c.name << ": a silent cue takes no time";
      continue;
    }
    const std::vector<Tone>& tones = rig.host.tones();
    // Stops the test on a wrong count, because the loop below indexes the expected lists by tone
    // and the last check needs at least one tone.
    ASSERT_EQ(tones.size(), c.frequenciesHz.size()) << c.name;
    HostTime start{0};
    for (std::size_t k = 0; k < tones.size(); ++k) {
      const HostTime length = microseconds(c.noteLengthsUs[k]);
      EXPECT_EQ(tones[k].frequencyHz, c.frequenciesHz[k]) << c.name << " note " << k + 1;
      EXPECT_EQ(tones[k].start, start) << c.name << " note " << k + 1;
      // Sounding for 7/8 of the note, to the nearest microsecond.
      EXPECT_EQ(tones[k].length, (length * 7 + microseconds(4)) / 8) << c.name << " note " << k + 1;
      // Advances by the whole note, not just its sounding part: a 250000 us note sounds for 218750
      // us, and the next one starts at 250000.
      start += length;
    }
    // The cue holds the program until its last note has sounded, not through the silence.
    EXPECT_EQ(rig.host.now(), tones.back().start + tones.back().length) << c.name;
  }
}

constexpr short kComputer = kVersusComputer;
constexpr short kPlayer = kVersusPlayer;

INSTANTIATE_TEST_SUITE_P(
    EveryCue, CueTones,
    testing::Values(CueCase{"cursor click",
                            [](SoundCues& s) { s.playCursorClick(); },
                            kComputer,
                            {659},
                            {31250},
                            false},
                    CueCase{"mark of X",
                            [](SoundCues& s) { s.playMarkCue(Side::X); },
                            kComputer,
                            {699},
                            {250000},
                            false},
                    CueCase{"mark of the computer's O",
                            [](SoundCues& s) { s.playMarkCue(Side::O); },
                            kComputer,
                            {349},
                            {250000},
                            false},
                    CueCase{"mark of a person's O",
                            [](SoundCues& s) { s.playMarkCue(Side::O); },
                            kPlayer,
                            {699},
                            {250000},
                            false},
                    CueCase{"line of X",
                            [](SoundCues& s) { s.playLineCue(Side::X, [](int) {}); },
                            kComputer,
                            {262, 523, 1047},
                            {250000, 250000, 250000},
                            false},
                    CueCase{"line of X against a person",
                            [](SoundCues& s) { s.playLineCue(Side::X, [](int) {}); },
                            kPlayer,
                            {262, 523, 1047},
                            {250000, 250000, 250000},
                            false},
                    CueCase{"line of the computer's O",
                            [](SoundCues& s) { s.playLineCue(Side::O, [](int) {}); },
                            kComputer,
                            {131, 262, 523},
                            {250000, 250000, 250000},
                            false},
                    CueCase{"line of a person's O",
                            [](SoundCues& s) { s.playLineCue(Side::O, [](int) {}); },
                            kPlayer,
                            {262, 523, 1047},
                            {250000, 250000, 250000},
                            false},
                    CueCase{"game-over tune",
                            [](SoundCues& s) { s.playGameOverTune([](int) {}); },
                            kComputer,
                            {523, 523, 523, 659, 784, 1047},
                            {500000, 250000, 250000, 500000, 500000, 500000},
                            false},
                    CueCase{"move clock warning",
                            [](SoundCues& s) { s.playMoveWarning(); },
                            kComputer,
                            {262},
                            {62500},
                            true},
                    CueCase{"move time up",
                            [](SoundCues& s) { s.playMoveTimeUp(); },
                            kComputer,
                            {131},
                            {250000},
                            true},
                    CueCase{
                        "opening notes",
                        [](SoundCues& s) {
                          // Fifteen separate calls must space their notes like one cue, 62500 us
                          // apart, so the last starts at 875000 us. The pitch doubles every six
                          // steps: 110, 220, 440.
                          for (int step = 1; step <= 15; ++step) s.playOpeningNote(step);
                        },
                        kComputer,
                        {110, 123, 139, 156, 175, 196, 220, 247, 277, 311, 349, 392, 440, 494, 554},
                        std::vector<long long>(15, 62500),
                        true}),
    [](const testing::TestParamInfo<CueCase>& info) {
      // Test names may hold no spaces or apostrophes, so only letters and digits are kept: "mark
      // of the computer's O" becomes markofthecomputersO. Case names must still differ after this.
      std::string name;
      for (const char* p = info.param.name; *p != '\0'; ++p) {
        // The cast matters because isalnum is undefined for a negative char value.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST(SoundCueChecks, LineChecksComeOnePerNoteWithSoundAndAllAtOnceWithout) {
  CueRig on;
  on.cues.playLineCue(Side::X, on.noteMark());
  EXPECT_EQ(on.marks,
            (std::vector<std::string>{"1 after 0 tones", "2 after 1 tones", "3 after 2 tones"}));

  CueRig off;
  off.settings.soundOn = 0;
  off.cues.playLineCue(Side::X, off.noteMark());
  // All three callbacks still come with sound off, so work hung on them is not lost; only the
  // notes between them are gone.
  EXPECT_EQ(off.marks,
            (std::vector<std::string>{"1 after 0 tones", "2 after 0 tones", "3 after 0 tones"}));
}

TEST(SoundCueChecks, GameOverTuneHasACheckPerNoteAndNoneWithoutSound) {
  CueRig on;
  on.cues.playGameOverTune(on.noteMark());
  std::vector<std::string> expected;
  for (int k = 1; k <= 6; ++k) {
    // Callback k comes before note k sounds, so k - 1 tones are already listed.
    expected.push_back(std::to_string(k) + " after " + std::to_string(k - 1) + " tones");
  }
  EXPECT_EQ(on.marks, expected);

  CueRig off;
  off.settings.soundOn = 0;
  off.cues.playGameOverTune(off.noteMark());
  // Unlike a line cue, the silent tune makes none of its callbacks, so nothing that must happen
  // can depend on them.
  EXPECT_TRUE(off.marks.empty());
}

TEST(SoundCueChecks, TwoLinesAtOnceSoundOneAfterTheOther) {
  CueRig rig;
  rig.cues.playLineCue(Side::X, [](int) {});
  rig.cues.playLineCue(Side::X, [](int) {});
  ASSERT_EQ(rig.host.tones().size(), 6u);
  // The first cue returns at 718750 us, when its third note stops sounding, yet the second begins
  // at 3 x 250 ms: the closing silence of a note is kept between cues.
  EXPECT_EQ(rig.host.tones()[3].start, milliseconds(750));
  EXPECT_EQ(rig.host.tones()[3].frequencyHz, 262);
}

}  // namespace
}  // namespace terno
