/*
 * Each cue hands music strings to one speaker, which holds the caller while a note sounds. The
 * speaker carries octave and length from string to string, so each string sets its own length, and
 * its octave before a lettered note. Settings are read at each call, so a change counts from the
 * next cue.
 */
#include "console/fence.h"

#include "sound/sound_cues.h"

#include <array>
#include <string>

namespace terno {
namespace {

constexpr std::array<std::string_view, 3> kLineNotes = {"L8 O2 C", "L8 O3 C", "L8 O4 C"};
constexpr std::array<std::string_view, 3> kComputerLineNotes = {"L8 O1 C", "L8 O2 C", "L8 O3 C"};
constexpr std::array<std::string_view, 6> kGameOverTune = {"O3 L4 C", "O3 L8 C", "O3 L8 C",
                                                           "O3 L4 E", "O3 L4 G", "O4 L4 C"};

}  // namespace

SoundCues::SoundCues(Speaker& speaker, const GameSettings& settings)
    : speaker_(speaker), settings_(settings) {}

bool SoundCues::lowerForO(Side side) const {
  return side == Side::O && settings_.opponentMode == kVersusComputer;
}

void SoundCues::playCursorClick() {
  // N41 is index 40: octave 40 / 12 = 3, semitone 40 % 12 = 4, an E.
  if (soundOn()) speaker_.playMusic("L64 N41");
}

void SoundCues::playMarkCue(Side side) {
  if (soundOn()) speaker_.playMusic(lowerForO(side) ? "L8 O2 F" : "L8 O3 F");
}

void SoundCues::playLineCue(Side side, const NoteMark& markNote) {
  if (!soundOn()) {
    for (int k = 1; k <= 3; ++k) markNote(k);
    return;
  }
  const auto& notes = lowerForO(side) ? kComputerLineNotes : kLineNotes;
  for (int k = 1; k <= 3; ++k) {
    // Mark first: playMusic returns only once the note has sounded, which would leave the mark
    // late.
    markNote(k);
    speaker_.playMusic(notes[k - 1]);
  }
}

void SoundCues::playGameOverTune(const NoteMark& markNote) {
  if (!soundOn()) return;
  for (int k = 1; k <= 6; ++k) {
    markNote(k);
    speaker_.playMusic(kGameOverTune[k - 1]);
  }
}

void SoundCues::playMoveWarning() {
  speaker_.playMusic("L32 O2 C");
}

void SoundCues::playMoveTimeUp() {
  speaker_.playMusic("L8 O1 C");
}

void SoundCues::playOpeningNote(int step) {
  // Whole-tone steps: step 1 gives N10, step 15 gives N38.
  speaker_.playMusic("L32 N " + std::to_string(8 + 2 * step));
}

}  // namespace terno
