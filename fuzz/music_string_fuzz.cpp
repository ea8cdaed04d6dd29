// Any text given to the music-string player: it must never crash, and every note it reads must
// be one the speaker can play (a length of 1..64, a frequency from the table or a rest).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sound/music_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace terno;
  MusicState state;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const MusicNote& note : readMusicString(text, state)) {
    const bool lengthInRange = note.length >= makeNote(1, kMaxNoteLength).length &&
                               note.length <= makeNote(1, kMinNoteLength).length;
    const bool pitchInRange =
        note.isRest() || (note.frequencyHz >= noteFrequencyHz(0, 0) &&
                          note.frequencyHz <= noteFrequencyHz(kMaxOctave, 11));
    if (!lengthInRange || !pitchInRange || note.soundingLength > note.length) std::abort();
  }
  if (state.octave < 0 || state.octave > kMaxOctave || state.length < kMinNoteLength ||
      state.length > kMaxNoteLength) {
    std::abort();
  }
  return 0;
}
