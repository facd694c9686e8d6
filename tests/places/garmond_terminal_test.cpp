// Garmond through the terminal: the fight from the flower bed to each of its
// results, his refusal of a late bribe, and the thief's two fates.
#include <gtest/gtest.h>

#include <string>

#include "common/trail_board.h"

namespace {

using Garmond = TrailBoard;

// From the trail to Garmond's menu.
bool FaceGarmond(Terminal& t) {
  return PressUntilShown(t, "G", "R)eturn to the trail") && PressUntilShown(t, "A", "pray he doesn't catch you");
}

// A caller far stronger than Garmond kills him with the first blow; he gains
// Garmond's purse and the flower bed writes the record.  Garmond strikes first
// on one seed in six (and then wins): such seeds are passed over.
TEST_F(Garmond, KilledByAStrongCaller) {
  bool fought = false;
  for (unsigned seed = 7; seed < 20 && !fought; ++seed) {
    TearDown();
    SetUp();
    // Garmond gets the caller's hit points + 2500, defence + 2500 and
    // strength + 2000 (held within 16 bits): 2600 hit points against a blow
    // of at least 23713.
    players[2].strength = 32767;
    players[2].defense = 0;
    players[2].hit_points = 100;
    auto term = Enter(1, 2, false, seed);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(FaceGarmond(t));
    bool began = false;
    for (int attempt = 0; attempt < 4 && !began; ++attempt) {
      t.type("A");
      began = t.wait_until([&] {
        const std::string s = t.screen_text();
        return s.find("Your command") != std::string::npos || s.find("surprised by") != std::string::npos;
      }, 3000);
    }
    ASSERT_TRUE(began);
    if (t.screen_text().find("surprised by") != std::string::npos) continue;
    fought = true;
    ASSERT_TRUE(PressUntilShown(t, "A", "You have killed Garmond!")) << t.screen_text();
    EXPECT_TRUE(WaitPastPrompts(t, "R)eturn to the trail", "Press any key to continue", " ", kTimeout));
    const PlayerRecord stored = Stored(2);
    EXPECT_GT(stored.gold, players[2].gold);
    EXPECT_GT(stored.experience, players[2].experience);
    // Garmond was made up for the fight: the caller's own slot keeps the caller.
    EXPECT_STREQ(stored.name, "Grimjaw");
    EXPECT_EQ(stored.strength, 32767);
    EXPECT_EQ(stored.hit_points, 100);
  }
  EXPECT_TRUE(fought);
}

// Running: Garmond's blows cannot pass a defence this high, so the caller gets
// away and is back at the flower bed.
TEST_F(Garmond, RunFromTheFight) {
  players[2].strength = 10;
  players[2].defense = 32000;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(FaceGarmond(t));
  ASSERT_TRUE(PressUntilShown(t, "A", "Your command"));
  bool ran = false;
  for (int attempt = 0; attempt < 4 && !ran; ++attempt) {
    t.type("R");
    ran = t.wait_until([&] {
      return t.screen_text().find("escape with your life") != std::string::npos ||
             t.screen_text().find("missed you!") != std::string::npos;
    }, 3000);
  }
  ASSERT_TRUE(ran) << t.screen_text();
  EXPECT_TRUE(WaitPastPrompts(t, "R)eturn to the trail", "Press any key to continue", " ", kTimeout));
  EXPECT_EQ(Stored(2).hit_points, players[2].hit_points);
}

// A caller who cannot hurt him falls to his first blow: the death check takes
// over (Minerva's offer, refused here) and the visit ends.
TEST_F(Garmond, TheCallerDies) {
  // Garmond's least blow is 1600 (strength 2000 against no defence).
  players[2].strength = 0;
  players[2].defense = 0;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(FaceGarmond(t));
  ASSERT_TRUE(PressUntilShown(t, "A", "Your command"));
  t.type("A");
  // The blow, the death screen (shown alone) and Minerva's offer.
  bool offered = false;
  for (int i = 0; i < 40 && !offered; ++i) {
    offered = t.wait_for("resurrect you", 500);
    if (!offered) t.type(" ");
  }
  ASSERT_TRUE(offered) << t.screen_text();
  t.type("N");
  for (int i = 0; i < 40 && t.running(); ++i) {
    t.pump(200);
    t.type(" ");
  }
  EXPECT_EQ(t.wait_exit(kTimeout), 0);
  EXPECT_EQ(Stored(2).dead, 5);
}

// The bribe line goes after one try, but G still brings his refusal; running
// away ends with his laughter until a key.
TEST_F(Garmond, LateBribeIsRefusedAgainAndRunningEndsTheScene) {
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(FaceGarmond(t));
  EXPECT_NE(t.screen_text().find("G)ive him a bribe"), std::string::npos);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PressUntilShown(t, "G", "Now you've ticked him off!"));
    ASSERT_TRUE(t.wait_until([&] { return t.row(23).find("Press any key to continue") != std::string::npos; },
                             kTimeout));  // the window's last line
    EXPECT_NE(t.row(21).find("\"I wouldn't take your gold now"), std::string::npos) << t.row(21);
    t.type(" ");
    // The window's removal first puts back the menu it covered, bribe line
    // and all; the scene's redraw then leaves the line out.
    EXPECT_TRUE(t.wait_until([&] {
      return t.screen_text().find("ticked him off") == std::string::npos &&
             t.screen_text().find("pray he doesn't") != std::string::npos &&
             t.screen_text().find("G)ive him a bribe") == std::string::npos;
    }, kTimeout)) << t.screen_text();
  }
  EXPECT_EQ(Stored(2).gold, players[2].gold);  // no gold changes hands
  ASSERT_TRUE(PressUntilShown(t, "R", "laughing like a madman"));
  t.type(" ");
  EXPECT_TRUE(t.wait_for("R)eturn to the trail", kTimeout));
}

}  // namespace
