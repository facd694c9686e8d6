// The death check in process: the fairy, Minerva paid from the bank or in
// gems, a failed payment, and the wear of temporary spells.  Deaths that end
// the visit are driven through the terminal (fight_terminal_test.cpp).
#include <gtest/gtest.h>

#include "caller_fixture.h"
#include "combat/death.h"
#include "host/player_io.h"
#include "world/gypsy_ledger.h"
#include "world/settlement.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Death : public CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    player.account = 0;
    WriteWholeFile(dir_.file("PLAYER.DAT"), EncodedRecords({player}));
    player.hit_points = -4;
    player.max_hit_points = 500;
    player.level = 12;
    player.gold = 300;
    player.bank = 200000;
    player.gems = 10;
    player.experience = 1000;
    yolm.fairy = 0;
  }
  void TearDown() override {
    yolm.fairy = 0;
    CallerTest::TearDown();
  }
  PlayerRecord Stored() {
    PlayerRecord r{};
    EXPECT_EQ(GetPlayerInfo(r, 0, 0), 0);
    return r;
  }
};

TEST_F(Death, TheFairySavesOnceWithoutUsingAResurrection) {
  yolm.fairy = 1;
  type("  ");
  Alive();
  EXPECT_EQ(player.hit_points, 500);
  EXPECT_EQ(yolm.fairy, 0);
  EXPECT_EQ(player.resurrections_today, 0);
  EXPECT_EQ(player.gold, 300) << "the fairy takes nothing";
  EXPECT_NE(sent().find("The fairy is getting away!"), std::string::npos);
  EXPECT_EQ(Stored().hit_points, 500) << "the record is written";
}

TEST_F(Death, MinervaIsPaidFromTheBankOrInGems) {
  struct Case {
    const char* keys;
    int32_t bank_after;   // -1: not checked
    bool gems_may_drop;
  } cases[] = {
      {" Y ", 200000 - 20 * 500 * 12, false},
      {" \r ", 200000 - 20 * 500 * 12, false},  // Enter counts as yes
      {" G ", 200000, true},
  };
  for (const Case& c : cases) {
    SetUp();
    type(c.keys);
    Alive();
    EXPECT_EQ(player.hit_points, 500) << c.keys;
    EXPECT_EQ(player.dead, 0);
    EXPECT_EQ(player.gold, 0) << "the pouch goes to her";
    EXPECT_EQ(player.bank, c.bank_after) << c.keys;
    EXPECT_EQ(player.resurrections_today, 1);
    if (c.gems_may_drop) {
      EXPECT_GE(player.gems, 0);
      EXPECT_LE(player.gems, 10);
    } else {
      EXPECT_EQ(player.gems, 10);
    }
    EXPECT_EQ(Stored().bank, c.bank_after) << "the record is written";
    TearDown();
  }
  SetUp();
}

// Gold held for an open game (a bet not yet decided) stays the caller's on
// disk until the game settles it; a death takes it with the pouch instead,
// and the gypsy gets only what was in the pouch.
TEST_F(Death, AStakeOnAnOpenGameGoesWithThePouch) {
  HoldStake(100);
  type(" Y ");
  Alive();
  EXPECT_EQ(HeldStake(), 0);
  EXPECT_EQ(player.gold, 0);
  EXPECT_EQ(Stored().gold, 0) << "the stake is not written back to the record";
  int32_t ledger = 0;
  int16_t gems = 0;
  ReadGypsyLedger(&ledger, &gems);
  EXPECT_EQ(ledger, 20 * 500 * 12 + 200);
}

TEST_F(Death, ResurrectionBroughtBackHasAtLeastOneHitPoint) {
  player.max_hit_points = -7;  // a damaged record: the price is 0, not negative
  player.level = 3;
  EXPECT_EQ(ResurrectionPrice(), 0);
  type(" Y ");
  Alive();
  EXPECT_EQ(player.hit_points, 1);
  EXPECT_EQ(player.bank, 200000);
}

TEST_F(Death, PriceIsComputedWideAndNeverWraps) {
  player.max_hit_points = 32767;
  player.level = 32767;
  EXPECT_EQ(ResurrectionPrice(), INT32_MAX);
  player.max_hit_points = 500;
  player.level = -2;
  EXPECT_EQ(ResurrectionPrice(), 0);
}

TEST_F(Death, TemporarySpellsWearOffTwoMinutesAfterCasting) {
  player.hit_points = 30;
  player.defense = 125;
  player.strength = 40;
  spell[0] = 25;  // defence: +25 cast with 10 minutes left
  spell[1] = 10;
  spell[2] = 8;   // strength: +8 cast with 9 minutes left
  spell[3] = 9;
  od_control.user_timelimit = 9;
  Alive();
  EXPECT_EQ(player.defense, 125) << "9 minutes left: not yet";
  od_control.user_timelimit = 8;
  type(" ");
  Alive();
  EXPECT_EQ(player.defense, 100);
  EXPECT_EQ(player.strength, 40);
  EXPECT_EQ(spell[0], 0);
  EXPECT_EQ(spell[1], 0);
  EXPECT_NE(sent().find("One or more of your spells wore off."), std::string::npos);
  od_control.user_timelimit = 7;
  type(" ");
  Alive();
  EXPECT_EQ(player.strength, 32);
  Alive();
  EXPECT_EQ(player.defense, 100) << "an amount is taken off exactly once";
  EXPECT_EQ(player.strength, 32);
}

// A node killed at the pause that shows a death's outcome leaves the
// caller's record and the gypsy's ledger agreeing with what was shown: the
// pouch (and the resurrection's price) is in the ledger exactly when the
// record has lost it.  The death check runs in a child that is killed at the
// pause.
TEST_F(Death, AKillAtTheDeathsPauseNeitherMakesNorLosesGold) {
  struct Case {
    const char* keys;        // up to the pause; the pause's key never comes
    const char* pause_text;  // shown just before the pause
    uint8_t resurrections_used;
    int32_t ledger_gain;     // the gypsy's gain, also what the caller lost
    int16_t hit_points_after;
    uint8_t dead_after;
  } cases[] = {
      {" N", "Press any key to enter the after life", 0, 300, -4, kHostYes},
      {" Y", "bad idea", 0, 300 + 20 * 500 * 12, 500, 0},
      {" ", "Press any key to enter the afterlife", 3, 300, -4, kHostYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause_text);
    SetUp();
    player.resurrections_today = c.resurrections_used;
    WriteWholeFile(dir_.file("PLAYER.DAT"), EncodedRecords({player}));
    WriteWholeFile(dir_.file("GYPSY.DAT"), std::string("\x40\x42\x0F\x00\x05\x00", 6));  // 1,000,000 and 5
    const int64_t wealth_before = int64_t{player.gold} + player.bank;
    type(c.keys);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Alive();
      _exit(0);
    }
    std::string shown;
    for (int waited = 0; waited < 5000 && shown.find(c.pause_text) == std::string::npos; waited += 10) {
      usleep(10000);
      shown += sent();
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_NE(shown.find(c.pause_text), std::string::npos) << shown;

    const PlayerRecord after = Stored();
    int32_t ledger_gold = 0;
    int16_t ledger_gems = 0;
    ReadGypsyLedger(&ledger_gold, &ledger_gems);
    EXPECT_EQ(ledger_gold - 1000000, c.ledger_gain);
    EXPECT_EQ(wealth_before - (int64_t{after.gold} + after.bank), c.ledger_gain)
        << "what the ledger took is what the record lost";
    EXPECT_EQ(after.hit_points, c.hit_points_after);
    EXPECT_EQ(after.dead, c.dead_after);
    TearDown();
  }
  SetUp();
}

}  // namespace
