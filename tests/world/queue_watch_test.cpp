// The own queue's watch: only this node's ACTION.n wakes its menu wait, and
// the watch follows the path through take-overs, removals and renames.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "kit/od.h"
#include "kit/wire.h"
#include "world/action_queue.h"
#include "world/locked_append.h"
#include "world/queue_watch.h"
#include "world_fixture.h"

namespace {

class QueueWatchTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    unsetenv("VORNAS_NO_INOTIFY");
    ASSERT_EQ(pipe(keys_), 0);
    wire_use_fds(keys_[0], 1);  // no key ever comes: a wait ends on its time or a wake-up
    od_control.od_node = 2;
  }
  void TearDown() override {
    StopActionQueueWatch();
    wire_use_fds(0, 1);
    close(keys_[0]);
    close(keys_[1]);
    WorldTest::TearDown();
  }
  // Whether the menu wait is woken within `ms` (a wake-up ends it at once).
  static bool Woken(int ms) {
    bool woken = false;
    od_wait_input_or_wake(ms, &woken);
    return woken;
  }
  // Whether the kernel has anything for the watch: other nodes' queues must
  // not even make the wait's descriptor readable, or every node wakes.
  static bool Readable() {
    pollfd p{ActionQueueWatchFd(), POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }
  static void Append(const std::string& path) {
    ActionRecord a{};
    SetActionLine(a.line[0], "hello");
    uint8_t bytes[ACTION_RECORD_SIZE];
    EncodeAction(a, bytes);
    ASSERT_EQ(AppendLocked(path.c_str(), bytes, sizeof bytes), AppendResult::Written);
  }
  int keys_[2] = {-1, -1};
};

TEST_F(QueueWatchTest, OnlyTheOwnQueueWakesAndTheWatchFollowsThePath) {
  const std::string own = NodeFile("ACTION.", 2);
  WriteFile(own, {});  // left empty by an earlier visit: accepted as it is
  if (!StartActionQueueWatch()) GTEST_SKIP() << "no change notifier for this directory";
  ASSERT_TRUE(Exists(own));
  EXPECT_FALSE(Woken(100));

  // Other nodes' queues, new or growing, wake nobody here.
  Append(NodeFile("ACTION.", 1));
  Append(NodeFile("ACTION.", 3));
  Append(NodeFile("ACTION.", 3));
  EXPECT_FALSE(Readable());
  EXPECT_FALSE(Woken(200));

  // Each way the file can leave the path; afterwards the node still wakes
  // for its own queue and no longer for the file that left.
  const std::string moved = module_path("MOVED");
  struct Case {
    const char* what;
    std::function<void()> disturb;
    size_t queued;  // what the look after the wake-up finds
  };
  const Case cases[] = {
      {"the take-over renamed it away", [&] { ASSERT_EQ(TakeOverQueue(false).records.size(), 1u); }, 0},
      {"removed from outside", [&] { ASSERT_EQ(std::remove(own.c_str()), 0); }, 0},
      {"renamed from outside", [&] { ASSERT_EQ(std::rename(own.c_str(), moved.c_str()), 0); }, 0},
      {"replaced by a full queue", [&] {
         const std::string other = module_path("OTHER");
         Append(other);
         ASSERT_EQ(std::rename(other.c_str(), own.c_str()), 0);
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(moved.c_str());
    Append(own);
    EXPECT_TRUE(Woken(5000));
    c.disturb();
    EXPECT_TRUE(Woken(5000));  // the file left: look once
    const TakenQueue q = TakeOverQueue(false);
    EXPECT_EQ(q.records.size(), c.queued);
    if (q.taken) {
      EXPECT_TRUE(Woken(5000));  // that take-over moved the file again
    }
    EXPECT_TRUE(Exists(own));               // a fresh empty queue to watch
    EXPECT_FALSE(ActionQueueWaiting());
    EXPECT_FALSE(Woken(100));  // looking at an empty queue raises nothing
    if (Exists(moved)) {
      Append(moved);
      EXPECT_FALSE(Readable());
    }
    Append(NodeFile("ACTION.", 3));
    EXPECT_FALSE(Readable());
  }
  Append(own);
  EXPECT_TRUE(Woken(5000));
  EXPECT_TRUE(ActionQueueWaiting());
  EXPECT_EQ(TakeOverQueue(false).records.size(), 1u);
  Woken(100);

  // The exit removes the kept file only while it is empty.
  DrainActionsAtExit();
  EXPECT_FALSE(Exists(own));
}

}  // namespace
