// The capped gold addition and the stake guard's hand-back on exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "games/stake.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

// AddGold caps its result at this value, the largest a 32-bit gold field can hold.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// kMax - 10 plus 10 lands exactly on the cap, and plus 11 would overflow, so it is clamped. A
// 64-bit win of 36,000,000,000,000 is clamped as well. Negative gold is not floored: -5 + 3 gives
// -2.
TEST(AddGoldTest, CapsAtTheLargestGoldField) {
  EXPECT_EQ(AddGold(100, 50), 150);
  EXPECT_EQ(AddGold(kMax - 10, 10), kMax);
  EXPECT_EQ(AddGold(kMax - 10, 11), kMax);
  EXPECT_EQ(AddGold(5, int64_t{2000000000} * 18000), kMax);
  EXPECT_EQ(AddGold(-5, 3), -2);
}

int g_hook_runs = 0;
int32_t g_gold_seen_by_hook = 0;
void RecordingHook() {
  ++g_hook_runs;
  g_gold_seen_by_hook = player.gold;
}

// The hook sees 1000, not 700, so the held 300 was added back before RecordingHook ran. Once the
// guard's scope ends, the exit hook is RecordingHook again.
TEST(StakeGuardTest, ExitHookGivesTheOpenStakeBackBeforeTheRecordIsWritten) {
  g_hook_runs = 0;
  od_control.od_before_exit = RecordingHook;
  player.gold = 1000;
  {
    StakeGuard guard;
    player.gold -= 300;
    guard.Hold(300);
    od_control.od_before_exit();  // the visit ends here
    EXPECT_EQ(g_hook_runs, 1);
    EXPECT_EQ(g_gold_seen_by_hook, 1000);
    EXPECT_EQ(player.gold, 1000);
  }
  EXPECT_EQ(od_control.od_before_exit, &RecordingHook);
  od_control.od_before_exit = nullptr;
}

TEST(StakeGuardTest, SettledStakeIsNotGivenBack) {
  g_hook_runs = 0;
  od_control.od_before_exit = RecordingHook;
  player.gold = 1000;
  {
    StakeGuard guard;
    player.gold -= 300;
    guard.Hold(300);
    // After Release, the held amount is no longer returned, so the hook sees the 700 left after
    // the stake.
    guard.Release(300);  // the bet was lost
    od_control.od_before_exit();
  }
  EXPECT_EQ(g_gold_seen_by_hook, 700);
  od_control.od_before_exit = nullptr;
}

}  // namespace
