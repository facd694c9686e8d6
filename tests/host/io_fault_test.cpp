// Faults injected into the n-th open, read or write of a record write, for
// every n the write makes: afterwards each file is as it was before or as it
// should be after, never a mix, and a file left as it was has been reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/report.h"
#include "host/state.h"
#include "host_fixture.h"

namespace {

class IoFaultTest : public HostTest {
 protected:
  void TearDown() override {
    ResetIoFaults();
    HostTest::TearDown();
  }

  std::vector<std::string> Files() const {
    return {host_path("PLAYER.DAT"), module_path("PLAYERS.INV"), module_path("CURRENT.DAY")};
  }
  std::map<std::string, std::vector<uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<uint8_t>> s;
    for (const std::string& f : Files()) s[f] = ReadFile(f);
    return s;
  }
  void Restore(const std::map<std::string, std::vector<uint8_t>>& s) {
    for (const auto& [path, bytes] : s) WriteFile(path, bytes);
  }

  // Reads Bob, changes his record and his inventory, and writes him back.
  void Visit() {
    ASSERT_EQ(GetPlayerInfo(player, 1, kPlayerFile), 0);
    player.gold += 1000;
    player.item_counts[5] = 42;
    std::snprintf(player.desc_lines[1], sizeof player.desc_lines[1], "%s", "A changed line");
  }
};

TEST_F(IoFaultTest, EveryFaultInARecordWriteLeavesEachFileBeforeOrAfter) {
  const std::vector<PlayerRecord> chars = {MakeCharacter("Alda", "Alice Alder", 0),
                                           MakeCharacter("Bob", "Robert Roe", 1),
                                           MakeCharacter("Cara", "Carol Cole", 2)};
  WriteHostFile(host_path("PLAYER.DAT"), chars);
  WriteFile(module_path("PLAYERS.INV"), InventoryFileBytes(chars));
  WriteFile(module_path("CURRENT.DAY"), {77, 0});
  const auto before = Snapshot();

  Visit();
  WritePlayerInfo(player, player.account, kPlayerFile);
  const auto after = Snapshot();
  ASSERT_NE(after.at(host_path("PLAYER.DAT")), before.at(host_path("PLAYER.DAT")));
  ASSERT_NE(after.at(module_path("PLAYERS.INV")), before.at(module_path("PLAYERS.INV")));
  TakeReports();

  for (IoOp op : {IoOp::kOpen, IoOp::kRead, IoOp::kWrite}) {
    int faults = 0;
    for (int n = 1; n < 50; ++n) {
      SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
      Restore(before);
      Visit();
      const size_t log_before = LogText().size();
      InjectIoFault(op, n);
      WritePlayerInfo(player, player.account, kPlayerFile);
      const bool fired = IoFaultFired();
      ResetIoFaults();
      if (!fired) break;  // the write makes fewer calls than n
      ++faults;
      const auto now = Snapshot();
      bool some_file_kept = false;
      for (const std::string& f : Files()) {
        const bool as_before = now.at(f) == before.at(f);
        const bool as_after = now.at(f) == after.at(f);
        EXPECT_TRUE(as_before || as_after) << f << " is neither as it was nor as it should be";
        if (as_before && !as_after) some_file_kept = true;
      }
      const bool told = !TakeReports().empty() ||
                        LogText().find("ERROR Writing", log_before) != std::string::npos;
      if (some_file_kept) {
        EXPECT_TRUE(told) << "a file was left as it was without a word";
      }
      TakeOutput();
    }
    EXPECT_GT(faults, 0) << "no call of this kind in a record write";
  }
}

}  // namespace
