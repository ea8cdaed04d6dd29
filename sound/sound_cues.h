#pragma once
// The game's sound cues, one per event, each with its fixed music strings. Most obey the sound
// setting; the move-clock notes and the opening notes always sound. The line cue and the
// game-over tune go with a row of check marks, one per note: the cue says when each mark is
// due and the caller draws it, so the cues themselves draw nothing.

#include <functional>

#include "model/game_state.h"
#include "sound/speaker.h"

namespace terno {

// Called with a note's number (1, 2, ...) when the check mark that goes with it is due.
using NoteMark = std::function<void(int note)>;

class SoundCues {
 public:
  SoundCues(Speaker& speaker, const GameSettings& settings);
  SoundCues(const SoundCues&) = delete;  // holds back-references
  SoundCues& operator=(const SoundCues&) = delete;

  void playCursorClick();
  void playMarkCue(Side side);
  // Three rising notes, each mark due as its note starts. With the sound off no note sounds
  // and all three marks are due at once.
  void playLineCue(Side side, const NoteMark& markNote);
  // Six notes, each mark due as its note starts. With the sound off nothing sounds and no mark
  // is due.
  void playGameOverTune(const NoteMark& markNote);
  void playMoveWarning();
  void playMoveTimeUp();
  // One of the graphics edition's fifteen rising opening notes (step 1..15); it always sounds.
  void playOpeningNote(int step);

  Speaker& speaker() { return speaker_; }

 private:
  bool soundOn() const { return settings_.soundOn == 1; }
  // O's cues sound one octave lower when the computer plays O.
  bool lowerForO(Side side) const;

  Speaker& speaker_;
  const GameSettings& settings_;
};

}  // namespace terno
