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

SoundCues::SoundCues(Speaker& speaker, const GameSettings& settings, EditionScreen& screen)
    : speaker_(speaker), settings_(settings), screen_(screen) {}

bool SoundCues::lowerForO(short side) const {
  return side == kTurnO && settings_.opponentMode == kVersusComputer;
}

void SoundCues::playCursorClick() {
  if (soundOn()) speaker_.playMusic("L64 N41");
}

void SoundCues::playMarkCue(short side) {
  if (soundOn()) speaker_.playMusic(lowerForO(side) ? "L8 O2 F" : "L8 O3 F");
}

void SoundCues::playLineCue(short side) {
  if (!soundOn()) {
    for (int k = 1; k <= 3; ++k) screen_.showLineCheck(k);
    return;
  }
  const auto& notes = lowerForO(side) ? kComputerLineNotes : kLineNotes;
  for (int k = 1; k <= 3; ++k) {
    screen_.showLineCheck(k);
    speaker_.playMusic(notes[k - 1]);
  }
  screen_.clearLineChecks();
}

void SoundCues::playGameOverTune() {
  screen_.clearPromptLines();
  if (!soundOn()) return;
  for (int k = 1; k <= 6; ++k) {
    screen_.showTuneCheck(k);
    speaker_.playMusic(kGameOverTune[k - 1]);
  }
}

void SoundCues::playMoveWarning() {
  speaker_.playMusic("L32 O2 C");
}

void SoundCues::playMoveTimeUp() {
  speaker_.playMusic("L8 O1 C");
}

void playOpeningNote(Speaker& speaker, int step) {
  speaker.playMusic("L32 N " + std::to_string(8 + 2 * step));
}

void SoundCues::playOpeningNote(int step) {
  terno::playOpeningNote(speaker_, step);
}

}  // namespace terno
