#pragma once
// An audio output opened on a thread of its own, so that the first screen need not wait for the
// sound system's search for a device (a tenth of a second where there is none), and so that a
// sound system that never answers cannot hold the program: the output is let go of within
// kAudioLetGo, left behind on its thread if it has to be. Tones played before the device is
// open are not heard; the clock handed over meanwhile is passed on.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/audio_output.h"

namespace terno {

// Opens a device; nothing when there is none. It is handed a descriptor that becomes readable
// when the program no longer wants the device, for an opener that can give up early.
using AudioOpener = std::function<std::unique_ptr<AudioOutput>(int cancelFd)>;

std::unique_ptr<AudioOutput> openAudioOutputInBackground(AudioOpener open);

}  // namespace terno
