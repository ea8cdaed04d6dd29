#pragma once
// The whole of hgcnote: the notice written to the output, then one fresh key from the
// terminal. It shares nothing with the game.

namespace terno::notice {

// Writes the six texts to outFd, then, when inFd is a terminal, waits for one fresh key
// without echo and gives the terminal back its mode. With anything else on inFd there is no
// one to press a key, so it ends at once. Returns the exit status: 0, or 1 when the text could
// not be written. When a signal ends the wait, the terminal is restored first and the signal
// then ends the program as it would have without us.
int runNotice(int inFd, int outFd);

}  // namespace terno::notice
