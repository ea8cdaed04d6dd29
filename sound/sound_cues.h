#pragma once
// The game's sound cues, one per event, each with its fixed music strings. Most obey the sound
// setting; the move-clock notes and the opening notes always sound. The line cue and the
// game-over tune also show their rows of check marks, one per note.

#include "core/edition_screen.h"
#include "core/game_state.h"
#include "sound/speaker.h"

namespace terno {

// One of the graphics edition's fifteen rising opening notes (step 1..15); it always sounds.
// The graphics screen plays them itself while it draws the cube for the first time.
void playOpeningNote(Speaker& speaker, int step);

class SoundCues {
 public:
  SoundCues(Speaker& speaker, const GameSettings& settings, EditionScreen& screen);
  SoundCues(const SoundCues&) = delete;  // holds back-references
  SoundCues& operator=(const SoundCues&) = delete;

  // side: kTurnX or kTurnO.
  void playCursorClick();
  void playMarkCue(short side);
  void playLineCue(short side);
  void playGameOverTune();
  void playMoveWarning();
  void playMoveTimeUp();
  void playOpeningNote(int step);

  Speaker& speaker() { return speaker_; }

 private:
  bool soundOn() const { return settings_.soundOn == 1; }
  // O's cues sound one octave lower when the computer plays O.
  bool lowerForO(short side) const;

  Speaker& speaker_;
  const GameSettings& settings_;
  EditionScreen& screen_;
};

}  // namespace terno
