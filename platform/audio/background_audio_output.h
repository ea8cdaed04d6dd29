#pragma once
// An audio output opened on a thread of its own, so that the first screen need not wait for the
// sound system's search for a device (a tenth of a second where there is none). Tones played
// before the device is open are not heard; the clock handed over meanwhile is passed on.

#include <functional>
#include <memory>

#include "platform/audio_output.h"

namespace terno {

// Opens a device; nothing when there is none.
using AudioOpener = std::function<std::unique_ptr<AudioOutput>()>;

std::unique_ptr<AudioOutput> openAudioOutputInBackground(AudioOpener open);

}  // namespace terno
