#pragma once
// The PC speaker: plays music strings and the error tone on the host's tone output.
//
// The speaker is a queue of tones and silences on the host clock. Nothing is ever mixed or cut
// short: a note or tone starts only when everything started before it has ended, silences
// included. The program is held while a note sounds; only the silent last eighth of a music
// string and the error tone run on while the program goes about its work. A host without audio
// drops the tones, and every wait still takes its time.

#include <string_view>

#include "platform/host.h"
#include "sound/music_string.h"

namespace terno {

inline constexpr int kErrorToneHz = 800;
inline constexpr HostTime kErrorToneLength{220'000};

class Speaker {
 public:
  explicit Speaker(Host& host);
  Speaker(const Speaker&) = delete;  // holds the host and the speaker's own clock
  Speaker& operator=(const Speaker&) = delete;

  // Plays the string's notes one after another and returns when the sounding part of its last
  // note has ended; that note's silence runs on.
  void playMusic(std::string_view musicString);

  // Sounds the error tone and returns at once.
  void beep();

  // When the last tone or silence started so far ends, on the host clock.
  HostTime busyUntil() const { return busyUntil_; }
  const MusicState& musicState() const { return musicState_; }

 private:
  void waitUntil(HostTime time);
  // Where the next note or tone starts: where the last one ends, or now if that has passed.
  HostTime nextStart();

  Host& host_;
  MusicState musicState_;
  HostTime busyUntil_{0};
};

}  // namespace terno
