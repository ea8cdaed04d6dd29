#pragma once
// Real-time priority for a thread that feeds a sound device.
//
// Such a thread wakes for a few microseconds a buffer and has only a buffer or two to spare
// before the device runs dry; on a machine busy on every core an ordinary thread can be held
// longer than that. Where the system lets a program's threads go ahead of the others (a
// real-time limit, as members of an audio group have, or the right to pass it), the thread
// asks to, at the low priority sound servers take. Elsewhere it runs on as it was.

namespace terno {

// Whether a thread of this program may take the priority, as far as the system tells before
// any thread asks: an output keeps more sound in its device where it may not.
bool realTimeAllowed();

// For the calling thread; whether it got the priority.
bool preferRealTime();

}  // namespace terno
