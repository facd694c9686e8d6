// The settlement helper: decided amounts land on the caller's record, on
// non-player records as they stand now and in the ledger; a held stake stays
// the caller's on disk until decided; a crash between writes leaves the
// documented order's prefix on disk.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/saturate.h"
#include "host/state.h"
#include "world/gypsy_ledger.h"
#include "world/settlement.h"
#include "world_fixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(AddGoldTest, HoldsEverySumInsideTheGoldField) {
  struct Case { int32_t gold; int64_t change; int32_t expected; };
  const Case cases[] = {
      {100, 50, 150},
      {kMax - 10, 10, kMax},
      {kMax - 10, 11, kMax},
      {5, int64_t{2000000000} * 18000, kMax},
      {-5, 3, -2},
      {std::numeric_limits<int32_t>::min() + 1, -5, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(AddGold(c.gold, c.change), c.expected) << c.gold << " " << c.change;
}

class SettlementTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    player.gold = 1000;
    player.bank = 50;
    WriteHostFile(host_path("PLAYER.DAT"), {player, opponent});
    PlayerRecord brakka = MakeCharacter("Brakka", "NPC Brakka", 3);
    brakka.gold = 5000;
    brakka.bank = 10000;
    PlayerRecord oswin = MakeCharacter("Oswin", "NPC Oswin", 4);
    oswin.gold = 4000;
    oswin.bank = 2000;
    WriteHostFile(module_path("NPC.DAT"), {brakka, oswin});
  }

  PlayerRecord OnDisk(const std::string& path, int index) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    PlayerRecord r{};
    const size_t at = static_cast<size_t>(index) * FULL_RECORD_SIZE;
    EXPECT_GE(bytes.size(), at + FULL_RECORD_SIZE) << path;
    if (bytes.size() >= at + FULL_RECORD_SIZE) decode_full_record(bytes.data() + at, r);
    return r;
  }
  PlayerRecord Caller() { return OnDisk(host_path("PLAYER.DAT"), 0); }
  PlayerRecord Npc(int i) { return OnDisk(module_path("NPC.DAT"), i); }

  // The caller wins 300 and puts 40 gold and 2 gems in the ledger; Brakka
  // pays 100 from hand, Oswin 200 from hand and gains 50 in the bank.
  static Settlement Payment() {
    Settlement s;
    s.caller_gold = 300;
    s.npcs[0] = NpcChange{0, "Brakka", -100, 0};
    s.npcs[1] = NpcChange{1, "oswin", -200, 50};
    s.npc_count = 2;
    s.ledger_gold = 40;
    s.ledger_gems = 2;
    return s;
  }
};

TEST_F(SettlementTest, WritesEveryPartOntoTheRecordsAsTheyStandNow) {
  Settlement s = Payment();
  // Another node changed Oswin's bank after this table read him.
  PlayerRecord oswin = Npc(1);
  oswin.bank += 777;
  WriteHostFile(module_path("NPC.DAT"), {Npc(0), oswin});

  EXPECT_EQ(Settle(s), SettleStatus::kWritten);
  EXPECT_EQ(player.gold, 1300);
  EXPECT_EQ(Caller().gold, 1300);
  EXPECT_EQ(Caller().bank, 50);
  EXPECT_EQ(Npc(0).gold, 4900);
  EXPECT_EQ(Npc(0).bank, 10000);
  EXPECT_EQ(Npc(1).gold, 3800);
  EXPECT_EQ(Npc(1).bank, 2000 + 777 + 50);
  EXPECT_EQ(s.npcs[1].bank_now, 2827);
  int32_t gold = 0;
  int16_t gems = 0;
  ReadGypsyLedger(&gold, &gems);
  EXPECT_EQ(gold, 40);
  EXPECT_EQ(gems, 2);
  EXPECT_EQ(TakeOutput(), "");  // the helper never speaks to the caller
}

// A part that cannot be written is reported by the first failing step; the
// other parts still reach their files.
TEST_F(SettlementTest, ReportsThePartThatCouldNotBeWritten) {
  const PlayerRecord caller = Caller(), brakka = Npc(0), oswin = Npc(1);
  const PlayerRecord zora = MakeCharacter("Zora", "NPC Zora", 9);
  struct Case {
    const char* what;
    bool player_file, brakka_replaced;
    SettleStatus expected;
  };
  const Case cases[] = {
      {"Brakka replaced by another character", true, true, SettleStatus::kNpcUnwritten},
      {"host player file gone", false, false, SettleStatus::kCallerUnwritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.gold = 1000;
    std::remove(host_path("PLAYER.DAT").c_str());
    if (c.player_file) WriteHostFile(host_path("PLAYER.DAT"), {caller, opponent});
    WriteHostFile(module_path("NPC.DAT"), {c.brakka_replaced ? zora : brakka, oswin});
    std::remove(module_path("GYPSY.DAT").c_str());

    Settlement s = Payment();
    EXPECT_EQ(Settle(s), c.expected);
    EXPECT_EQ(player.gold, 1300);
    if (c.player_file) {
      EXPECT_EQ(Caller().gold, 1300);
    }
    EXPECT_EQ(Npc(0).gold, c.brakka_replaced ? zora.gold : 4900);
    EXPECT_EQ(Npc(1).gold, 3800);  // the next record is written all the same
    int32_t gold = 0;
    int16_t gems = 0;
    ReadGypsyLedger(&gold, &gems);
    EXPECT_EQ(gold, 40);
  }
  TakeReports();
}

// Two card tables on two nodes each played Oswin (4000 on hand, 2000 in the
// bank) from the purse they read when he sat down, and each settles a loss:
// the second loss is taken from what is left, then from his bank, and his
// purse never goes below zero.
TEST_F(SettlementTest, ALossBeyondTheFreshPurseNeverLeavesItBelowZero) {
  struct Case {
    const char* what;
    int64_t first_loss, second_loss;
    int32_t gold, bank;
  } cases[] = {
      {"both losses fit on hand", -1000, -2500, 500, 2000},
      {"the second reaches into the bank", -3000, -2500, 0, 500},
      {"the second is more than hand and bank", -3000, -3500, 0, 0},
  };
  const PlayerRecord brakka = Npc(0), oswin = Npc(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile(module_path("NPC.DAT"), {brakka, oswin});
    for (int64_t loss : {c.first_loss, c.second_loss}) {
      NpcChange change{1, "Oswin", loss, 0};
      ASSERT_TRUE(ChangeNpcPurse(change));
    }
    EXPECT_EQ(Npc(1).gold, c.gold);
    EXPECT_EQ(Npc(1).bank, c.bank);
    EXPECT_EQ(Npc(0).gold, brakka.gold);
  }
}

TEST_F(SettlementTest, HeldStakeIsTheCallersOnDiskUntilDecided) {
  HoldStake(300);
  EXPECT_EQ(player.gold, 700);
  // Any write meanwhile (an action from another node, the courier...) keeps
  // the stake on the record: a node killed now loses nothing.
  ASSERT_TRUE(WritePlayerInfo(player, player.account, kPlayerFile));
  EXPECT_EQ(Caller().gold, 1000);

  Settlement lost;
  lost.stake = 300;  // the bet is lost
  EXPECT_EQ(Settle(lost), SettleStatus::kWritten);
  EXPECT_EQ(HeldStake(), 0);
  EXPECT_EQ(Caller().gold, 700);

  // A caller who dies with a stake on the table loses it with his pouch.
  HoldStake(200);
  ForfeitStake();
  ASSERT_TRUE(WritePlayerInfo(player, player.account, kPlayerFile));
  EXPECT_EQ(Caller().gold, 500);

  // Another character's record is never given the caller's stake.
  HoldStake(100);
  ASSERT_TRUE(WritePlayerInfo(opponent, opponent.account, kPlayerFile));
  EXPECT_EQ(OnDisk(host_path("PLAYER.DAT"), 1).gold, opponent.gold);
  ForfeitStake();
}

// The process is stopped dead at every write of a settlement in turn: what is
// on disk is always a prefix of the documented order (caller, the non-player
// records in turn, ledger), each record whole before or whole after.
TEST_F(SettlementTest, CrashAtAnyWriteLeavesAPrefixOfTheOrder) {
  const PlayerRecord caller_before = Caller();
  const PlayerRecord brakka_before = Npc(0), oswin_before = Npc(1);
  HoldStake(100);  // a bet of 100, won back with 300 more
  bool finished = false;
  for (int n = 1; n < 50 && !finished; ++n) {
    SCOPED_TRACE("stopped at write " + std::to_string(n));
    WriteHostFile(host_path("PLAYER.DAT"), {caller_before, opponent});
    WriteHostFile(module_path("NPC.DAT"), {brakka_before, oswin_before});
    std::remove(module_path("GYPSY.DAT").c_str());
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StopAtWrite(n);
      Settlement s = Payment();
      s.stake = 100;
      s.caller_gold = 400;
      Settle(s);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!finished) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    const int32_t caller = Caller().gold, brakka = Npc(0).gold, oswin = Npc(1).gold;
    int32_t ledger = 0;
    int16_t gems = 0;
    ReadGypsyLedger(&ledger, &gems);
    ASSERT_TRUE(caller == 1000 || caller == 1300) << caller;
    ASSERT_TRUE(brakka == 5000 || brakka == 4900) << brakka;
    ASSERT_TRUE(oswin == 4000 || oswin == 3800) << oswin;
    ASSERT_TRUE(ledger == 0 || ledger == 40) << ledger;
    const bool done[4] = {caller == 1300, brakka == 4900, oswin == 3800, ledger == 40};
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(!done[i] || done[i - 1]) << "step " << i << " before step " << i - 1;
    if (finished) {
      for (bool d : done) EXPECT_TRUE(d);
    }
  }
  EXPECT_TRUE(finished);
  ForfeitStake();
}

}  // namespace
