/*
 * Asks the system whether a thread may take round-robin real-time scheduling, without changing
 * anything, and separately requests it for the calling thread.
 */
#include "platform/audio/real_time.h"

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace terno {
namespace {

constexpr int kRealTimePriority = 5;

}  // namespace

bool realTimeAllowed() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur >= rlim_t{kRealTimePriority}) {
    return true;
  }
  // The right to pass the limit.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3] = {};
  // CAP_SYS_NICE is 23, so this tests bit 23 of the first 32-bit word.
  return ::syscall(SYS_capget, &header, rights) == 0 &&
         (rights[CAP_SYS_NICE / 32].effective & (1u << (CAP_SYS_NICE % 32))) != 0;
}

bool preferRealTime() {
  sched_param priority{};
  priority.sched_priority = kRealTimePriority;
  // A refusal leaves the thread's scheduling unchanged.
  return ::pthread_setschedparam(::pthread_self(), SCHED_RR, &priority) == 0;
}

}  // namespace terno
