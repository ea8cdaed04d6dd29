/*
 * Checks music text on its way to timed notes: pitch from octave and semitone, durations from a
 * length number, then whole strings read into notes. The string cases build on the first two
 * layers, since they rebuild each expected note with makeNote. Octave and length persist in a
 * MusicState held by the caller, so each case gives the state before and after reading.
 */
#include "sound/music_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "support/case_names.h"

namespace terno {
namespace {

using std::chrono::microseconds;

TEST(NoteFrequency, TheNotesTheGamePlays) {
  struct Case {
    int octave, semitone, hz;
  };
  // Semitones count up from C, so semitone 9 of octave 2 is the A at 440 Hz.
  for (const Case c : {Case{1, 0, 131}, Case{2, 0, 262}, Case{2, 5, 349}, Case{3, 0, 523},
                       Case{4, 0, 1047}, Case{3, 7, 784}, Case{3, 4, 659}, Case{3, 5, 699},
                       Case{2, 9, 440}, Case{0, 9, 110}, Case{3, 1, 554}, Case{6, 11, 7902}}) {
    EXPECT_EQ(noteFrequencyHz(c.octave, c.semitone), c.hz)
        << "octave " << c.octave << " semitone " << c.semitone;
  }
}

TEST(NoteFrequency, EveryOctaveHalvesTheTopOctaveRoundingHalvesUp) {
  for (int semitone = 0; semitone < 12; ++semitone) {
    const int top = noteFrequencyHz(6, semitone);
    for (int octave = 0; octave <= 6; ++octave) {
      // Lower octaves derive from the top octave's whole number, not from the exact pitch: 5588 Hz
      // at the top gives 698.5 in octave 3, hence 699.
      const double exact = top / std::pow(2.0, 6 - octave);
      EXPECT_EQ(noteFrequencyHz(octave, semitone), static_cast<int>(std::floor(exact + 0.5)))
          << "octave " << octave << " semitone " << semitone;
    }
  }
}

TEST(NoteLength, WholeNoteIsTwoSecondsAndSevenEighthsSound) {
  struct Case {
    int length;
    long long totalUs, soundingUs;
  };
  // The total is 2,000,000 / L microseconds and 7/8 of it sounds, rounded to the nearest: L32
  // gives 62,500 and 54,687.5, hence 54,688.
  for (const Case c :
       {Case{1, 2'000'000, 1'750'000}, Case{4, 500'000, 437'500}, Case{8, 250'000, 218'750},
        Case{32, 62'500, 54'688}, Case{64, 31'250, 27'344}}) {
    const MusicNote note = makeNote(440, c.length);
    EXPECT_EQ(note.length.count(), c.totalUs) << "L" << c.length;
    EXPECT_EQ(note.soundingLength.count(), c.soundingUs) << "L" << c.length;
  }
  // Frequency 0 makes a rest, which takes its full time but sounds for none of it.
  const MusicNote rest = makeNote(0, 8);
  EXPECT_TRUE(rest.isRest());
  EXPECT_EQ(rest.length, microseconds(250'000));
  EXPECT_EQ(rest.soundingLength, microseconds(0));
}

struct ReadCase {
  const char* text;
  MusicState before;
  std::vector<int> frequenciesHz;  // 0 for a rest
  // Checked against every note of the string, so a case cannot change length between notes; unread
  // when no notes result.
  int lengthOfLastNote;            // the note length command in force at the end
  MusicState after;
};

class ReadMusicString : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMusicString, GivesTheNotesAndLeavesTheState) {
  const ReadCase& c = GetParam();
  MusicState state = c.before;
  const std::vector<MusicNote> notes = readMusicString(c.text, state);
  std::vector<int> frequencies;
  for (const MusicNote& note : notes) {
    frequencies.push_back(note.frequencyHz);
    // The frequency comes from the note itself, so this checks the lengths; pitches are compared
    // after the loop.
    EXPECT_EQ(note, makeNote(note.frequencyHz, c.lengthOfLastNote)) << c.text;
  }
  EXPECT_EQ(frequencies, c.frequenciesHz) << c.text;
  EXPECT_EQ(state, c.after) << c.text;
}

// N numbers semitones from 1 at the bottom of octave 0: N41 is 40 = 3 * 12 + 4, so octave 3,
// semitone 4, 659 Hz. It leaves the octave in the state alone.
INSTANTIATE_TEST_SUITE_P(
    Strings, ReadMusicString,
    testing::Values(
        // The strings of the cues.
        ReadCase{"L64 N41", {}, {659}, 64, {4, 64}}, ReadCase{"L8 O3 F", {}, {699}, 8, {3, 8}},
        ReadCase{"L8 O2 F", {}, {349}, 8, {2, 8}}, ReadCase{"L8 O1 C", {}, {131}, 8, {1, 8}},
        ReadCase{"O4 L4 C", {}, {1047}, 4, {4, 4}}, ReadCase{"L32 N 10", {}, {110}, 32, {4, 32}},
        ReadCase{"L32 N 38", {}, {554}, 32, {4, 32}},
        // Blanks anywhere, or none at all; several notes in one string.
        ReadCase{"  L  8O3CEG  ", {}, {523, 659, 784}, 8, {3, 8}},
        ReadCase{"L8O2CO3C", {}, {262, 523}, 8, {3, 8}},
        // The state carries over: a string without L or O plays with what the last one left.
        ReadCase{"C", {2, 16}, {262}, 16, {2, 16}}, ReadCase{"O5 L2", {}, {}, 4, {5, 2}},
        // Rests and the ends of the note numbers.
        ReadCase{"L8 N0", {}, {0}, 8, {4, 8}}, ReadCase{"L1 N1 N84", {}, {65, 7902}, 1, {4, 1}},
        // Outside the notation: ignored without effect.
        ReadCase{"L0 L65 O7 N85 L", {}, {}, 4, {4, 4}},
        ReadCase{"xyz#+-.<> a", {3, 8}, {}, 8, {3, 8}},
        ReadCase{"L99999999999999999999 N", {}, {}, 4, {4, 4}},
        ReadCase{"", {1, 2}, {}, 2, {1, 2}}),
    [](const testing::TestParamInfo<ReadCase>& info) {
      return testing_support::numberedTextName(info.index, info.param.text);
    });

}  // namespace
}  // namespace terno
