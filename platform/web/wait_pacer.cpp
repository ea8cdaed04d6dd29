/*
 * Spends the owed time on coming waits and adds each sleep's delay to it.
 */
#include "platform/web/wait_pacer.h"

namespace terno {

HostTime WaitPacer::sleepFor(HostTime left) {
  if (left <= HostTime{0}) return HostTime{0};
  if (left <= owed_) {
    owed_ -= left;
    return HostTime{0};
  }
  const HostTime sleep = left - owed_;
  owed_ = HostTime{0};
  return sleep;
}

void WaitPacer::overran(HostTime late) {
  if (late <= HostTime{0}) return;
  // A delay over the cap also cancels older debt; smaller ones add up to the cap.
  owed_ = late > kMostOwed ? HostTime{0} : owed_ + late;
  if (owed_ > kMostOwed) owed_ = kMostOwed;
}

}  // namespace terno
