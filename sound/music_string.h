#pragma once
// The music-string notation: a text of commands that the speaker turns into timed notes.
//
//   L n   note length 1..64: following notes last 1/n of a whole note
//   O n   octave 0..6
//   N n   note number 0..84: n = 1..84 is semitone (n - 1) mod 12 of octave (n - 1) div 12,
//         N0 a rest of the current length
//   A..G  that natural note of the current octave
//
// Blanks may stand anywhere between commands and between a command letter and its number.
// A whole note lasts 2 s (120 quarter notes a minute); a note sounds for the first 7/8 of its
// length and is silent for the last 1/8. Reading is a pure function of the text and the
// player state, which carries the octave and the length from one string to the next.
//
// Anything outside that subset (other letters, a number out of range or missing) is skipped
// without effect, so that no text can make the player misbehave.

#include <string_view>
#include <vector>

#include "platform/host.h"

namespace terno {

inline constexpr int kMinNoteLength = 1;
inline constexpr int kMaxNoteLength = 64;
inline constexpr int kMaxOctave = 6;
inline constexpr int kMaxNoteNumber = 84;

// What a music string leaves behind for the next one: the player keeps it for the whole run.
struct MusicState {
  int octave = 4;
  int length = 4;  // a quarter note
  friend bool operator==(const MusicState&, const MusicState&) = default;
};

// One note as the speaker plays it: a tone for soundingLength, then silence up to length.
// A rest has no tone (frequencyHz 0, soundingLength 0) and is silence for its whole length.
struct MusicNote {
  int frequencyHz = 0;
  HostTime length{0};
  HostTime soundingLength{0};
  bool isRest() const { return frequencyHz == 0; }
  friend bool operator==(const MusicNote&, const MusicNote&) = default;
};

// The equal-tempered frequency of a semitone (0 = C .. 11 = B) of an octave (0..6), rounded to
// the nearest hertz with halves upwards.
int noteFrequencyHz(int octave, int semitone);

// A note of length n: 2000/n ms in all, 7/8 of it sounding.
MusicNote makeNote(int frequencyHz, int length);

// Reads a music string from left to right, updating state as it goes.
std::vector<MusicNote> readMusicString(std::string_view text, MusicState& state);

}  // namespace terno
