// Every open, read, write and rename of the ledger update, the queue
// take-over, the locked append and the opponent's record change is made to
// fail in turn: each file then ends as it was before or as it should be
// after, never a mix, and the caller gets all of a taken queue or none of it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/state.h"
#include "world/action_queue.h"
#include "world/gypsy_ledger.h"
#include "world/locked_append.h"
#include "world_fixture.h"

namespace {

using Contents = std::optional<std::vector<uint8_t>>;  // nullopt: no such file
using Snapshot = std::map<std::string, Contents>;

Contents Read(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return ReadFile(path);
}

void Put(const std::string& path, const Contents& c) {
  std::remove(path.c_str());
  if (c) WriteFile(path, *c);
}

std::string Show(const Contents& c) {
  return c ? std::to_string(c->size()) + " bytes" : std::string("missing");
}

class FaultSweepTest : public WorldTest {
 protected:
  void TearDown() override {
    ResetIoFaults();
    WorldTest::TearDown();
  }

  Snapshot Take(const std::vector<std::string>& files) {
    Snapshot s;
    for (const auto& f : files) s[f] = Read(f);
    return s;
  }

  // Runs `act` once without faults to learn the files after it, then once
  // per failing call of each kind.  `check` sees each faulted run's result
  // (true when the run counted as done).
  void Sweep(const std::vector<std::string>& files, const Snapshot& before,
             const std::function<bool()>& act,
             const std::function<void(bool done, bool as_after)>& check = nullptr) {
    for (const auto& [f, c] : before) Put(f, c);
    const PlayerRecord player_before = player, opponent_before = opponent;
    ASSERT_TRUE(act());
    const Snapshot after = Take(files);
    ASSERT_NE(after, before) << "the act changes nothing";
    int faults = 0;
    for (IoOp op : {IoOp::kOpen, IoOp::kRead, IoOp::kWrite, IoOp::kRename}) {
      for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
        for (const auto& [f, c] : before) Put(f, c);
        player = player_before;
        opponent = opponent_before;
        InjectIoFault(op, n);
        const bool done = act();
        const bool fired = IoFaultFired();
        ResetIoFaults();
        if (!fired) break;
        ++faults;
        const Snapshot now = Take(files);
        bool all_after = true;
        for (const auto& f : files) {
          const bool as_before = now.at(f) == before.at(f);
          const bool as_after = now.at(f) == after.at(f);
          EXPECT_TRUE(as_before || as_after)
              << f << " is " << Show(now.at(f)) << ": neither as before (" << Show(before.at(f))
              << ") nor as after (" << Show(after.at(f)) << ")";
          all_after = all_after && as_after;
        }
        if (check) check(done, all_after);
        TakeOutput();
      }
    }
    EXPECT_GT(faults, 0) << "no call went through the I/O seam";
  }
};

std::vector<uint8_t> Ledger(int32_t gold, int16_t gems) {
  std::vector<uint8_t> b(8, 0xEE);  // two bytes of another module after the six
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(gold) >> (8 * i));
  b[4] = static_cast<uint8_t>(gems);
  b[5] = static_cast<uint8_t>(static_cast<uint16_t>(gems) >> 8);
  return b;
}

ActionRecord Numbered(int i) {
  ActionRecord a{};
  std::snprintf(a.line[0], sizeof a.line[0], "action %d", i);
  a.changes.gold = i;
  return a;
}

std::vector<uint8_t> QueueBytes(int count) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) {
    uint8_t b[ACTION_RECORD_SIZE];
    EncodeAction(Numbered(i), b);
    out.insert(out.end(), b, b + sizeof b);
  }
  return out;
}

}  // namespace

TEST_F(FaultSweepTest, LedgerDepositIsWholeOrNotAtAll) {
  const std::string ledger = module_path("GYPSY.DAT");
  for (const Contents& start : {Contents(Ledger(1000, 7)), Contents()}) {
    SCOPED_TRACE(start ? "ledger present" : "no ledger yet");
    Sweep(
        {ledger}, {{ledger, start}}, [] { return UpdateGypsy(250, 3, LedgerMode::kDeposit); },
        [](bool done, bool as_after) { EXPECT_EQ(done, as_after) << "the result tells another story"; });
  }
}

TEST_F(FaultSweepTest, QueueTakeOverGivesAllRecordsOrLeavesTheQueue) {
  const std::string queue = NodeFile("ACTION.", 1), temp = NodeFile("ACTTEMP.", 1);
  // More records than one read batch, so the reads come in several calls.
  constexpr int kRecords = 150;
  TakenQueue got;
  Sweep(
      {queue, temp}, {{queue, QueueBytes(kRecords)}, {temp, std::nullopt}},
      [&got] {
        got = TakeOverQueue(true);
        return got.taken;
      },
      [&got](bool done, bool as_after) {
        EXPECT_EQ(done, as_after) << "the queue was moved but not handed over, or the reverse";
        if (!done) return;
        ASSERT_EQ(got.records.size(), static_cast<size_t>(kRecords));
        for (int i = 0; i < kRecords; ++i) EXPECT_EQ(got.records[i].changes.gold, i);
      });
}

TEST_F(FaultSweepTest, AppendAddsTheWholeRecordOrNothing) {
  const std::string mail = host_path("MAIL0.DAT");
  const std::vector<uint8_t> record(500, 'r');
  for (const Contents& start : {Contents(std::vector<uint8_t>(300, 'o')), Contents()}) {
    SCOPED_TRACE(start ? "file present" : "no file yet: none is left behind");
    Sweep({mail}, {{mail, start}}, [&record, &mail] {
      return AppendLocked(mail.c_str(), record.data(), record.size()) == AppendResult::Written;
    });
  }
}

TEST_F(FaultSweepTest, OpponentKillChangesEachFileWholeOrNotAtAll) {
  PlayerRecord troll = MakeCharacter("Troll", "NPC", 11);
  troll.is_npc = 1;
  troll.hit_points = 20;
  troll.gold = 500;
  troll.bank = 300;
  troll.gems = 0;  // no random draw: every run pays the same
  PlayerRecord orc = troll;
  std::snprintf(orc.raw_name, sizeof orc.raw_name, "%s", "Orc");
  WriteHostFile(module_path("NPC.DAT"), {orc, troll});
  ASSERT_EQ(GetPlayerInfo(opponent, 1, 1), 0);
  const std::string npcs = module_path("NPC.DAT"), ledger = module_path("GYPSY.DAT");
  const Contents npcs_before = Read(npcs), ledger_before = Ledger(40, 2);
  const int32_t gold_before = player.gold;
  Sweep(
      {npcs, ledger}, {{npcs, npcs_before}, {ledger, ledger_before}},
      [] {
        ActionRecord kill{};
        kill.changes.hit_points = -30;
        return OpponentAction(kill);
      },
      [&](bool done, bool) {
        // A kill his record never took pays nobody: not the ledger with his
        // bank, not the caller with his purse.
        if (Read(npcs) != npcs_before) return;
        EXPECT_FALSE(done);
        EXPECT_EQ(Read(ledger), ledger_before) << "the ledger was paid for a kill that did not happen";
        EXPECT_EQ(player.gold, gold_before) << "the caller was paid for a kill that did not happen";
      });
}
