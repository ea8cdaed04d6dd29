#include "console/fence.h"

#include "sound/music_string.h"

#include <array>
#include <cstdint>
#include <optional>

namespace terno {
namespace {

// Octave 6, C to B. Every lower octave halves these and rounds, so that the lower octaves come
// out as the instrument has always played them (A of octave 2 is 440 Hz, C of octave 4 1047 Hz).
constexpr std::array<int, 12> kTopOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                              5920, 6272, 6645, 7040, 7459, 7902};

// Semitones of the note letters A..G within their octave.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

constexpr std::int64_t kWholeNoteUs = 2'000'000;
// Large enough for any argument the notation allows, small enough never to overflow.
constexpr int kNumberCeiling = 1'000'000;

bool isBlank(char c) {
  return c == ' ';
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return position_ >= text_.size();
  }
  char next() { return text_[position_++]; }

  // The decimal number after a command letter, blanks before it skipped; nothing when no digit
  // follows.
  std::optional<int> number() {
    skipBlanks();
    if (position_ >= text_.size() || !isDigit(text_[position_])) return std::nullopt;
    int value = 0;
    while (position_ < text_.size() && isDigit(text_[position_])) {
      if (value < kNumberCeiling) value = value * 10 + (text_[position_] - '0');
      ++position_;
    }
    return value;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  void skipBlanks() {
    while (position_ < text_.size() && isBlank(text_[position_])) ++position_;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

HostTime roundedMicroseconds(std::int64_t numerator, int denominator) {
  return HostTime{(numerator + denominator / 2) / denominator};
}

}  // namespace

int noteFrequencyHz(int octave, int semitone) {
  const int top = kTopOctaveHz.at(static_cast<std::size_t>(semitone));
  const int halvings = kMaxOctave - octave;
  if (halvings <= 0) return top;
  // Halving k times and rounding halves upwards is adding half the divisor before dividing.
  return (top + (1 << (halvings - 1))) >> halvings;
}

MusicNote makeNote(int frequencyHz, int length) {
  MusicNote note;
  note.frequencyHz = frequencyHz;
  note.length = roundedMicroseconds(kWholeNoteUs, length);
  note.soundingLength =
      frequencyHz == 0 ? HostTime::zero() : roundedMicroseconds(kWholeNoteUs * 7 / 8, length);
  return note;
}

std::vector<MusicNote> readMusicString(std::string_view text, MusicState& state) {
  std::vector<MusicNote> notes;
  Reader reader(text);
  while (!reader.atEnd()) {
    const char command = reader.next();
    switch (command) {
      case 'L': {
        const std::optional<int> length = reader.number();
        if (length && *length >= kMinNoteLength && *length <= kMaxNoteLength) {
          state.length = *length;
        }
        break;
      }
      case 'O': {
        const std::optional<int> octave = reader.number();
        if (octave && *octave <= kMaxOctave) state.octave = *octave;
        break;
      }
      case 'N': {
        const std::optional<int> number = reader.number();
        if (!number || *number > kMaxNoteNumber) break;
        if (*number == 0) {
          notes.push_back(makeNote(0, state.length));
        } else {
          const int index = *number - 1;
          notes.push_back(makeNote(noteFrequencyHz(index / 12, index % 12), state.length));
        }
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        const int semitone = kLetterSemitone[static_cast<std::size_t>(command - 'A')];
        notes.push_back(makeNote(noteFrequencyHz(state.octave, semitone), state.length));
        break;
      }
      default:
        break;  // not part of the notation the game uses
    }
  }
  return notes;
}

}  // namespace terno
