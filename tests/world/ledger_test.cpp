// The gypsy's ledger and announcements: deposits at the limits, robbery, the
// bytes other modules keep after the six of the ledger, two writers at once,
// and chat records for the Kordrum.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "host/random.h"
#include "host/state.h"
#include "world/announce.h"
#include "world/gypsy_ledger.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

// Builds the expected GYPSY.DAT bytes: gold as four little-endian bytes, gems as two, then the
// tail bytes other modules keep after the six. Going through unsigned types makes the shifts
// defined for negatives, so -2 gems gives FE FF.
std::vector<uint8_t> Ledger(int32_t gold, int16_t gems, std::vector<uint8_t> tail = {}) {
  uint32_t g = static_cast<uint32_t>(gold);
  uint16_t m = static_cast<uint16_t>(gems);
  std::vector<uint8_t> b = {static_cast<uint8_t>(g), static_cast<uint8_t>(g >> 8),
                            static_cast<uint8_t>(g >> 16), static_cast<uint8_t>(g >> 24),
                            static_cast<uint8_t>(m), static_cast<uint8_t>(m >> 8)};
  for (uint8_t t : tail) b.push_back(t);
  return b;
}

}  // namespace

// gold_after_ and gems_after_ receive the ledger read after the non-player robbery.
class LedgerTest : public WorldTest {
 protected:
  int32_t gold_after_ = 0;
  int16_t gems_after_ = 0;
};

// By the cases, a deposit that would pass 10000000 gold or 3000 gems halves that holding and adds
// nothing. For example, 9999995+10 passes, so 9999995/2 = 4999997 is stored. 10000000+0 only
// reaches the limit and stays.
TEST_F(LedgerTest, DepositsHalveAHoldingInsteadOfPassingTheLimit) {
  struct Case {
    int32_t gold;
    int16_t gems;
    int32_t add_gold;
    int16_t add_gems;
    int32_t want_gold;
    int16_t want_gems;
  } cases[] = {
      {9999995, 10, 10, 5, 4999997, 15},
      {10000000, 2990, 0, 10, 10000000, 3000},
      {5, 2995, 2147483647, 6, 2, 1497},  // a huge deposit is computed wide
      {0, 0, 7, 0, 7, 0},
      {100, 10, -500, -20, 100, 10},  // a negative purse pays in nothing
      {INT32_MIN + 5, -32760, -10, -10, INT32_MIN + 5, -32760},  // and never wraps a holding
  };
  for (const Case& c : cases) {
    // The 0xAB 0xCD tail must come back unchanged after the ledger is rewritten.
    WriteFile(module_path("GYPSY.DAT"), Ledger(c.gold, c.gems, {0xAB, 0xCD}));
    EXPECT_TRUE(UpdateGypsy(c.add_gold, c.add_gems, LedgerMode::kDeposit));
    EXPECT_EQ(ReadFile(module_path("GYPSY.DAT")), Ledger(c.want_gold, c.want_gems, {0xAB, 0xCD}))
        << c.gold << " + " << c.add_gold;
  }
  // With no file the deposit starts from zero, and the new file holds only the six ledger bytes.
  std::remove(module_path("GYPSY.DAT").c_str());
  EXPECT_TRUE(UpdateGypsy(12, 3, LedgerMode::kDeposit));
  EXPECT_EQ(ReadFile(module_path("GYPSY.DAT")), Ledger(12, 3));
}

TEST_F(LedgerTest, RobberyTakesAPartAndHandsItToTheRobber) {
  GypsyLoot loot{-1, -1};
  // Robbing an empty ledger still succeeds and fills the loot with zeros.
  EXPECT_TRUE(UpdateGypsy(0, 0, LedgerMode::kRob, Robber::kCaller, &loot));  // an empty ledger
  EXPECT_EQ(loot.gold, 0);
  EXPECT_EQ(loot.gems, 0);
  // The ledger prints nothing: the loot is shown once the caller's record holds it.
  EXPECT_EQ(TakeOutput().find("You successfully"), std::string::npos);
  ShowGypsyLoot(loot);
  EXPECT_NE(TakeOutput().find("You successfully took 0 gold and 0 gems!"), std::string::npos);

  // The seed fixes the robbed share. The checks hold for any share: whatever leaves the ledger
  // arrives in the caller's purse and in the loot.
  vornas_srand(3);
  WriteFile(module_path("GYPSY.DAT"), Ledger(100000, 50, {1, 2, 3}));
  const int32_t gold = player.gold;
  const int16_t gems = player.gems;
  EXPECT_TRUE(UpdateGypsy(0, 0, LedgerMode::kRob, Robber::kCaller, &loot));
  int32_t left_gold;
  int16_t left_gems;
  ReadGypsyLedger(&left_gold, &left_gems);
  EXPECT_EQ(player.gold - gold, 100000 - left_gold);
  EXPECT_EQ(player.gems - gems, 50 - left_gems);
  EXPECT_EQ(loot.gold, 100000 - left_gold);
  EXPECT_EQ(loot.gems, 50 - left_gems);
  std::vector<uint8_t> bytes = ReadFile(module_path("GYPSY.DAT"));
  // Six ledger bytes plus the three tail bytes {1, 2, 3}, kept through the robbery.
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[6], 1);
  EXPECT_EQ(bytes[8], 3);

  // A non-player robber passes no loot pointer. The ledger's loss shows up in npc.gold and nothing
  // is printed for the caller.
  const int32_t npc_gold = npc.gold;
  EXPECT_TRUE(UpdateGypsy(0, 0, LedgerMode::kRob, Robber::kNpc));
  TakeOutput();
  ReadGypsyLedger(&gold_after_, &gems_after_);
  EXPECT_EQ(npc.gold - npc_gold, left_gold - gold_after_);
  EXPECT_EQ(TakeOutput().find("You successfully"), std::string::npos);
}

// Each forked child deposits 1 gold and 1 gem 300 times. The totals reach 600 only if every
// read-modify-write of the ledger is serialized across processes. 600 stays far below both limits,
// so no halving interferes.
TEST_F(LedgerTest, TwoWritersAtOnceLoseNoDeposit) {
  constexpr int kEach = 300;
  pid_t pids[2];
  for (pid_t& pid : pids) {
    pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kEach; ++i) UpdateGypsy(1, 1, LedgerMode::kDeposit);
      _exit(0);
    }
  }
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  int32_t gold;
  int16_t gems;
  ReadGypsyLedger(&gold, &gems);
  EXPECT_EQ(gold, 2 * kEach);
  EXPECT_EQ(gems, 2 * kEach);
}

class AnnounceTest : public WorldTest {
 protected:
  // Node 2 is this node. Nodes 1 to 4 are present, but node 3 is not in the Kordrum.
  void SetUp() override {
    WorldTest::SetUp();
    od_control.od_node = 2;
    for (int n = 1; n <= 4; ++n) Present(n, "Someone", 0);
    InKordrum(1, "One");
    InKordrum(2, "Two");
    InKordrum(4, "Four");
  }
};

TEST_F(AnnounceTest, EveryNodeInTheKordrumButTheOwnUnlessEchoed) {
  // The -5 target broadcasts to the Kordrum nodes other than the own one. Each announcement adds
  // three lines.
  Announce("hello", "", nullptr, -5, 0);
  EXPECT_EQ(ChatLines(1), (std::vector<std::string>{"hello", "", ""}));
  EXPECT_FALSE(Exists(NodeFile("CHAT.", 2)));
  EXPECT_FALSE(Exists(NodeFile("CHAT.", 3)));  // present, but not in the Kordrum
  EXPECT_EQ(ChatLines(4).size(), 3u);
  // Three lines take 360 bytes, 120 per line.
  EXPECT_EQ(ReadFile(NodeFile("CHAT.", 1)).size(), 360u);

  // With echo set, the own node also receives broadcasts.
  echo = 1;
  Announce("echoed", "", "", -5, 0);
  EXPECT_EQ(ChatLines(2).size(), 3u);
  // Node 3 gets nothing even when named, because it is outside the Kordrum.
  Announce("to three", "", "", 3, 0);
  EXPECT_FALSE(Exists(NodeFile("CHAT.", 3)));
  Announce("to two", "", "", 2, 0);  // the own-node rule is for broadcasts only
  EXPECT_EQ(ChatLines(2).size(), 6u);
  // Target -4 reaches nobody, so node 1 keeps its six lines.
  Announce("nobody", "", "", -4, 0);
  EXPECT_EQ(ChatLines(1).size(), 6u);
}
