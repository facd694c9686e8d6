// The millisecond wait: sleeps on the monotonic clock for whole timer ticks,
// leaving keys typed meanwhile for the next read.
#include <cerrno>
#include <ctime>

#include "kit/od.h"
#include "ui/menus.h"
#include "ui/tick_wait.h"

// More than n ticks must pass, counted from the call: the wait is n + 1 ticks,
// so mswait(0) and mswait(50) wait one tick and mswait(500) nine.
void mswait(int ms) {
  // What was printed before the wait reaches the caller before it.
  if (od_control.od_initialized) od_kernel();
  const long long wait_ns = static_cast<long long>(MswaitTicks(ms) + 1) * kTickMs * 1000000LL;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const long long end_ns = deadline.tv_nsec + wait_ns;
  deadline.tv_sec += static_cast<time_t>(end_ns / 1000000000LL);
  deadline.tv_nsec = static_cast<long>(end_ns % 1000000000LL);
  // A signal (a hang-up, say) interrupts the sleep: let the kit look at the
  // session, then sleep on to the same deadline.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    if (od_control.od_initialized) od_kernel();
  }
}
