// A telegram between two real module processes: typed at the trail's T on
// node 1, it pops up on node 2 while that caller sits at his trail menu.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/trail_board.h"

namespace {

using Telegram = TrailBoard;

TEST_F(Telegram, FromTheTrailOfNodeOneToTheTrailOfNodeTwo) {
  auto brom = Enter(2, 1);  // node 2 waits at the trail menu
  ASSERT_TRUE(brom);
  auto grimjaw = Enter(1, 2);
  ASSERT_TRUE(grimjaw);
  Terminal& one = *grimjaw;
  Terminal& two = *brom;

  ASSERT_TRUE(PressUntilShown(one, "T", "Send a Telegram to which node"));
  one.type("2\r");
  ASSERT_TRUE(one.wait_for("Telegram to Node 2. Blank line to quit.", kTimeout)) << one.screen_text();
  one.type("Meet me at the flower bed\r");
  one.type("\r");  // a blank second line ends the telegram
  EXPECT_TRUE(one.wait_until([&] { return one.screen_text().find("Blank line to quit") == std::string::npos; },
                             kTimeout));

  // Node 2 shows it in its window; windows of other news (Grimjaw's arrival)
  // get a key first.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeout);
  auto last_key = Clock::now();
  bool shown = false;
  while (!shown && Clock::now() < deadline) {
    two.pump(50);
    const std::string screen = two.screen_text();
    shown = screen.find("Grimjaw : Meet me at the flower bed") != std::string::npos;
    if (!shown && screen.find("Press any key to continue") != std::string::npos &&
        Clock::now() - last_key > std::chrono::milliseconds(300)) {
      last_key = Clock::now();
      two.type(" ");
    }
  }
  ASSERT_TRUE(shown) << two.screen_text();
  EXPECT_NE(two.screen_text().find("Incoming Inter-IGM Announcement"), std::string::npos);
  // Nothing is left queued for node 2 (the node may keep an empty queue file).
  const std::string left = ReadWholeFile(module + "ACTION.2");
  EXPECT_TRUE(left.empty() || left == "<missing>") << left.size() << " bytes left";

  two.type(" ");
  ASSERT_TRUE(WaitPastPrompts(two, "J)ourney back", "Press any key to continue", " ", kTimeout));
  EXPECT_EQ(PressUntilExit(two, "J"), 0);
  EXPECT_EQ(PressUntilExit(one, "J"), 0);
}

}  // namespace
