#include "console/fence.h"

#include "sound/speaker.h"

namespace terno {
namespace {

// A wait on a real machine ends a little after the time asked for. Up to this much late, the
// next note still starts exactly where the last one ends, so that a tune never drifts; the
// audio output plays its tones further ahead than that.
constexpr HostTime kLateWakeTolerance{2000};

}  // namespace

Speaker::Speaker(Host& host) : host_(host) {}

void Speaker::waitUntil(HostTime time) {
  if (host_.now() < time) host_.sleepUntil(time, false);
}

HostTime Speaker::nextStart() {
  const HostTime now = host_.now();
  return now <= busyUntil_ + kLateWakeTolerance ? busyUntil_ : now;
}

void Speaker::playMusic(std::string_view musicString) {
  // Even a string without notes waits for the silence before it.
  waitUntil(busyUntil_);
  for (const MusicNote& note : readMusicString(musicString, musicState_)) {
    const HostTime start = nextStart();
    busyUntil_ = start + note.length;
    if (note.isRest()) continue;
    host_.playTone(Tone{static_cast<double>(note.frequencyHz), start, note.soundingLength});
    waitUntil(start + note.soundingLength);
  }
}

void Speaker::beep() {
  waitUntil(busyUntil_);
  const HostTime start = nextStart();
  host_.playTone(Tone{static_cast<double>(kErrorToneHz), start, kErrorToneLength});
  busyUntil_ = start + kErrorToneLength;
}

}  // namespace terno
