#include "console/fence.h"

#include "notice/notice_program.h"

#include <string_view>

#include "notice/notice_text.h"
#include "platform/terminal/plain_terminal.h"

namespace terno::notice {

int runNotice(int inFd, int outFd) {
  bool written = true;
  int endingSignal = 0;
  {
    // The terminal stops echoing before the text goes out, so that keys typed meanwhile
    // neither show nor count.
    PlainTerminal terminal(inFd, outFd);
    for (const std::string_view text : kNoticeTexts) {
      if (!terminal.writeWhole(text)) {
        written = false;
        break;
      }
    }
    endingSignal = terminal.pendingSignal();
    if (written && endingSignal == 0) endingSignal = terminal.waitForFreshKey();
  }
  if (endingSignal != 0) endBySignal(endingSignal);
  return written ? 0 : 1;
}

}  // namespace terno::notice
