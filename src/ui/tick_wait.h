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
