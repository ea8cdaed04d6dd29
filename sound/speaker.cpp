#include "sound/speaker.h"

namespace terno {

Speaker::Speaker(Host& host) : host_(host) {}

// The music-string player arrives with the sound work; until then every cue is silent.
void Speaker::playMusic(std::string_view) {}

void Speaker::beep() {}

}  // namespace terno
