// The tick arithmetic of mswait: waits are counted in timer ticks of about
// 55 ms, so that every wait lasts at least one tick.
#pragma once

constexpr int kTickMs = 55;          // one timer tick
constexpr int kLongestWaitMs = 30000;

// Number of whole ticks that must pass before mswait(ms) may return on the
// next one: (min(ms, 30000) - 10) / 55, and 0 when ms is 10 or less.
constexpr int MswaitTicks(int ms) {
  if (ms <= 10) return 0;
  if (ms > kLongestWaitMs) ms = kLongestWaitMs;
  return (ms - 10) / kTickMs;
}

constexpr int kTimeOpWindows = 6;  // time_op: Windows, yielded to by a further mswait(0)

// How long a menu pass waits when no key comes: mswait(polltime), that is
// MswaitTicks(polltime) + 1 ticks, and one tick more for mswait(0) when the
// multitasker is Windows.  A negative poll time waits one tick, as mswait
// does; GetMenu blocks for the key only when polltime is exactly 0.
constexpr int MenuPassMs(int polltime, int time_op) {
  return (MswaitTicks(polltime) + 1 + (time_op == kTimeOpWindows ? 1 : 0)) * kTickMs;
}
