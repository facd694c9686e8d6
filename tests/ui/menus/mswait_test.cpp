// mswait: the tick rule, a wait that never ends early, and keys typed during a
// wait left for the next read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "kit/od.h"
#include "kit/wire.h"
#include "ui/menus.h"
#include "ui/tick_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since `since` on the steady clock, so a change to the wall clock during a wait
// cannot shorten or lengthen what is measured.
long long ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// The table shows the rule's edges: 64 ms counts no tick and 65 ms counts one, 500 ms counts 8,
// and 30000 and 45000 ms count the same 545, so no wait counts more ticks than that. Zero and
// negative times count none.
TEST(Mswait, TickRule) {
  struct Case {
    int ms, ticks;
  } cases[] = {{-5, 0}, {0, 0}, {10, 0}, {11, 0}, {64, 0}, {65, 1},
               {500, 8}, {30000, 545}, {45000, 545}};
  for (const Case& c : cases) EXPECT_EQ(MswaitTicks(c.ms), c.ticks) << c.ms << " ms";
}

TEST(Mswait, WaitsMoreThanTheTicksItCounts) {
  struct Case {
    int ms;
    // For 500 ms: 8 ticks, so (8 + 1) x 55 = 495. For 0 and 50 ms: no ticks, still one tick of 55.
    long long at_least_ms;  // (ticks + 1) x 55
  } cases[] = {{0, 55}, {50, 55}, {500, 495}};
  for (const Case& c : cases) {
    auto start = Clock::now();
    mswait(c.ms);
    long long took = ElapsedMs(start);
    EXPECT_GE(took, c.at_least_ms) << c.ms << " ms";
    // The upper bound only leaves room for a slow machine; it catches a wait that hangs or counts
    // far too many ticks.
    EXPECT_LT(took, c.at_least_ms + 2000) << c.ms << " ms";
  }
}

TEST(Mswait, KeyTypedDuringTheWaitNeitherEndsItNorIsLost) {
  int keys[2];
  int shown[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(shown), 0);
  // Key reads now come from the `keys` pipe and output goes into `shown`; the key is written
  // before the wait starts.
  wire_use_fds(keys[0], shown[1]);
  ASSERT_EQ(write(keys[1], "k", 1), 1);
  auto start = Clock::now();
  mswait(200);
  // 220 is four ticks of 55, the (ticks + 1) rule above applied to 200 ms: the waiting key did not
  // end the wait early.
  EXPECT_GE(ElapsedMs(start), 220);
  EXPECT_EQ(od_get_key(false), 'k');
  EXPECT_EQ(od_get_key(false), 0);
  // Restores standard input and output before the pipes are closed, so later reads do not use
  // closed descriptors.
  wire_use_fds(0, 1);
  for (int fd : {keys[0], keys[1], shown[0], shown[1]}) close(fd);
}

}  // namespace
