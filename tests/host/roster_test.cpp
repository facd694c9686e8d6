// The roster: file order, deleted records, the two files, missing and locked
// files.
#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/record_codec.h"
#include "host/roster.h"
#include "host/share_retry.h"
#include "host_fixture.h"
#include "host/state.h"

namespace {

using Entry = std::tuple<std::string, int, int>;  // name, is_npc, account

std::vector<Entry> listed() {
  std::vector<Entry> out;
  for (RosterNode* n = list; n != nullptr; n = n->next) out.emplace_back(n->name, n->is_npc, n->account);
  return out;
}

std::vector<PlayerRecord> named(const std::vector<const char*>& names) {
  std::vector<PlayerRecord> r;
  int seed = 0;
  for (const char* n : names) r.push_back(MakeCharacter(n, "Someone", seed++));
  return r;
}

void no_pause(int) {}

class RosterTest : public HostTest {};

TEST_F(RosterTest, PlayersThenNpcsInFileOrderWithoutDeletedRecords) {
  WriteHostFile(host_path("PLAYER.DAT"), named({"X", "`2Bob", "x", "Carl", "X"}));
  WriteHostFile(module_path("NPC.DAT"), named({"X", "Nina", "`5Olaf"}));

  GetPlayersList(1);
  // Record 0 is always listed; later "X" records are gone but keep numbering.
  EXPECT_EQ(listed(), (std::vector<Entry>{{"X", 0, 0}, {"Bob", 0, 1}, {"Carl", 0, 3},
                                          {"Nina", 1, 1}, {"Olaf", 1, 2}}));
  GetPlayersList(0);
  EXPECT_EQ(listed(), (std::vector<Entry>{{"X", 0, 0}, {"Bob", 0, 1}, {"Carl", 0, 3}}));
  FreePlayersList();
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(RosterTest, MissingFiles) {
  // No player file: an empty list, and NPC.DAT is not touched.
  GetPlayersList(1);
  EXPECT_EQ(list, nullptr);
  EXPECT_FALSE(Exists(module_path("NPC.DAT")));

  // An empty player file still gets its head node (record 0, no name).
  WriteFile(host_path("PLAYER.DAT"), {});
  GetPlayersList(0);
  EXPECT_EQ(listed(), (std::vector<Entry>{{"", 0, 0}}));

  // No NPC file: it is created empty and the list holds the players.
  WriteHostFile(host_path("PLAYER.DAT"), named({"Ann", "Ben"}));
  GetPlayersList(1);
  EXPECT_EQ(listed(), (std::vector<Entry>{{"Ann", 0, 0}, {"Ben", 0, 1}}));
  EXPECT_TRUE(Exists(module_path("NPC.DAT")));
  EXPECT_TRUE(ReadFile(module_path("NPC.DAT")).empty());
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(RosterTest, NameFieldEdges) {
  std::vector<uint8_t> b = HostFileBytes(named({"Ann", "Ben", "Cid"}));
  b[FULL_RECORD_SIZE] = 200;                 // Ben's length above capacity: 20 characters
  b.resize(2 * FULL_RECORD_SIZE + 3);        // Cid's record cut after "Ci"
  WriteFile(host_path("PLAYER.DAT"), b);
  GetPlayersList(0);
  std::vector<Entry> got = listed();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<0>(got[1]).substr(0, 3), "Ben");
  EXPECT_EQ(std::get<0>(got[1]).size(), 3u);  // the rest of the field is zero bytes
  EXPECT_EQ(got[2], (Entry{"Ci", 0, 2}));
}

TEST_F(RosterTest, LockedPlayerFileLeavesAnEmptyListAndSaysSo) {
  set_share_pause(no_pause);
  WriteHostFile(host_path("PLAYER.DAT"), named({"Ann"}));
  GetPlayersList(0);
  ASSERT_NE(list, nullptr);
  {
    LockHolder holder(host_path("PLAYER.DAT"), F_WRLCK);
    GetPlayersList(1);
  }
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(TakeOutput(), "\r\nGOPEN: ACCESS DENIED\n\r");
  EXPECT_EQ(TakeReports(), (std::vector<HostReport>{{OpenReport::kRosterAndLog, host_path("PLAYER.DAT")}}));
}

}  // namespace
