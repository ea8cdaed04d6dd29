#pragma once
// The PC speaker: plays music strings and the error tone on the host's tone output, keeping
// the speaker's waiting rules (a note waits for every earlier note and silence; playMusic
// returns when the sounding part of its last note has ended; beep returns at once).

#include <string_view>

#include "platform/host.h"

namespace terno {

class Speaker {
 public:
  explicit Speaker(Host& host);
  Speaker(const Speaker&) = delete;  // holds the host and the speaker's own clock
  Speaker& operator=(const Speaker&) = delete;

  void playMusic(std::string_view musicString);
  void beep();

 private:
  Host& host_;
};

}  // namespace terno
