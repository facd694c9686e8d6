// The population of non-player characters in NPC.DAT: made on the first run,
// grown once per change of caller, killed ones replaced (their purse to the
// gypsy), the name table used up, short files and an overlong LASTONE.ON.
#include <gtest/gtest.h>
#include <strings.h>

#include <set>
#include <string>

#include "caller_fixture.h"
#include "combat/npc.h"
#include "host/player_io.h"
#include "host/roster.h"
#include "host/share_retry.h"
#include "host/settings.h"
#include "world/gypsy_ledger.h"

namespace {

// Four NPCs per test. PLAYER.DAT holds one caller whose name "Hero" is taken, with real name
// "First Caller".
class Npcs : public CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    EditSettings().total_npcs = 4;
    std::snprintf(player.real_name, sizeof player.real_name, "First Caller");
    WriteWholeFile(dir_.file("PLAYER.DAT"), EncodedRecords({player}));
  }
  void TearDown() override {
    FreePlayersList();
    CallerTest::TearDown();
  }
  // The third argument 1 reads from the NPC file rather than PLAYER.DAT, as the "NPC i" real names
  // checked below show.
  PlayerRecord Npc(int16_t i) {
    PlayerRecord r{};
    EXPECT_EQ(GetPlayerInfo(r, i, 1), 0) << "NPC " << i;
    return r;
  }
  // Both files are compared as a whole, so any growth, replacement or rewrite shows up as a
  // difference.
  std::string NpcFiles() {
    return ReadWholeFile(dir_.file("NPC.DAT")) + ReadWholeFile(dir_.file("NPCS.INV"));
  }
  // InitNPC decides whether the caller has changed by comparing this real name with LASTONE.ON.
  void Arrive(const char* real_name) {
    std::snprintf(player.real_name, sizeof player.real_name, "%s", real_name);
    InitNPC();
  }
};

TEST_F(Npcs, FirstRunMakesThePopulationWithFreeNamesAndSaneGear) {
  InitNPC();
  // "Hero" is seeded into the set so that an NPC reusing the caller's name also fails the
  // uniqueness check.
  std::set<std::string> names = {"Hero"};
  for (int16_t i = 0; i < 4; ++i) {
    const PlayerRecord n = Npc(i);
    EXPECT_TRUE(names.insert(n.name).second) << n.name << " is taken twice";
    EXPECT_EQ(std::string(n.real_name), "NPC " + std::to_string(i));
    EXPECT_GE(n.level, 1);
    EXPECT_LE(n.level, 12);
    EXPECT_EQ(n.hit_points, n.max_hit_points);
    EXPECT_GE(n.armour_number, n.level);
    EXPECT_LE(n.armour_number, 15);
    EXPECT_LE(n.weapon_number, 15);
    EXPECT_STREQ(n.armour_name, ArmourName(n.armour_number));
    EXPECT_EQ(n.dead, 0);
    EXPECT_EQ(n.married_to, -1);
  }
  EXPECT_EQ(ReadWholeFile(dir_.file("NPC.DAT")).size(), 4u * FULL_RECORD_SIZE);
}

TEST_F(Npcs, TheyGrowOncePerChangeOfCallerAndNeverPastTheirMaximum) {
  InitNPC();
  Arrive("Second Caller");
  const std::string grown_once = NpcFiles();
  std::vector<PlayerRecord> before;
  for (int16_t i = 0; i < 4; ++i) before.push_back(Npc(i));

  Arrive("SECOND CALLER");  // the same caller, whatever the case
  EXPECT_EQ(NpcFiles(), grown_once) << "the same caller twice leaves them alone";

  Arrive("First Caller");
  for (int16_t i = 0; i < 4; ++i) {
    const PlayerRecord n = Npc(i);
    EXPECT_GE(n.max_hit_points, before[i].max_hit_points);
    EXPECT_LE(n.hit_points, n.max_hit_points);
    EXPECT_GE(n.gold, before[i].gold);
    EXPECT_GE(n.experience, before[i].experience);
    // Experience grows only in steps of 10 between the two runs.
    EXPECT_EQ((n.experience - before[i].experience) % 10, 0);
    EXPECT_STREQ(n.name, before[i].name);
  }
  // LASTONE.ON keeps the last caller's real name with its terminating NUL, 12 + 1 = 13 bytes.
  EXPECT_EQ(ReadWholeFile(dir_.file("LASTONE.ON")).substr(0, 13), std::string("First Caller\0", 13));
}

TEST_F(Npcs, AKilledOneIsReplacedAndItsPurseGoesToTheGypsy) {
  InitNPC();
  PlayerRecord dead = Npc(2);
  // dead 5 marks a killed record. Its 4321 gold goes to the gypsy ledger, which starts empty here.
  dead.dead = 5;
  dead.gold = 4321;
  dead.gems = 0;
  WritePlayerInfo(dead, 2, 1);
  Arrive("Second Caller");
  const PlayerRecord fresh = Npc(2);
  EXPECT_EQ(fresh.dead, 0);
  EXPECT_STRNE(fresh.name, dead.name);
  EXPECT_STREQ(fresh.real_name, "NPC 2");
  int32_t gold = 0;
  int16_t gems = 0;
  ReadGypsyLedger(&gold, &gems);
  EXPECT_EQ(gold, 4321);
  EXPECT_EQ(gems, 0);
}

TEST_F(Npcs, RecordsMissingFromAShortFileAreMadeAnewWithoutComplaint) {
  InitNPC();
  const std::string all = ReadWholeFile(dir_.file("NPC.DAT"));
  // This keeps one whole record and 100 bytes of the next, so records 1 to 3 must be rebuilt
  // without an "Invalid Account" message. The sent() call below discards earlier output first.
  WriteWholeFile(dir_.file("NPC.DAT"), all.substr(0, FULL_RECORD_SIZE + 100));
  sent();
  Arrive("Second Caller");
  EXPECT_EQ(ReadWholeFile(dir_.file("NPC.DAT")).size(), 4u * FULL_RECORD_SIZE);
  for (int16_t i = 1; i < 4; ++i) EXPECT_GE(Npc(i).level, 1);
  EXPECT_EQ(sent().find("Invalid Account"), std::string::npos);
}

TEST_F(Npcs, AnEmptyFileLeftByAMadeUpPatronCountsAsTheFirstRun) {
  MakeNPC();  // a patron before any keeping: the roster leaves an empty NPC.DAT
  ASSERT_EQ(ReadWholeFile(dir_.file("NPC.DAT")), "");
  InitNPC();
  EXPECT_EQ(ReadWholeFile(dir_.file("NPC.DAT")).size(), 4u * FULL_RECORD_SIZE);
  EXPECT_STREQ(Npc(3).real_name, "NPC 3");
  EXPECT_EQ(sent().find("Invalid Account"), std::string::npos);
}

TEST_F(Npcs, AnOverlongLastOneFileIsReadWithinItsSize) {
  InitNPC();
  WriteWholeFile(dir_.file("LASTONE.ON"), std::string(300, 'x'));
  Arrive(std::string(50, 'x').c_str());  // 51 bytes read: never equal to 300 x's unterminated
  EXPECT_EQ(ReadWholeFile(dir_.file("LASTONE.ON")).substr(0, 51), std::string(50, 'x') + '\0');
}

TEST_F(Npcs, ANodeKeepingThePopulationLocksOthersOutUntilItIsDone) {
  InitNPC();
  const std::string before = NpcFiles();
  // Another node in the middle of its own keeping holds LASTONE.ON.
  const int fd = open(dir_.file("LASTONE.ON").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // With l_start and l_len at zero, the lock covers the whole file. It is an open-file-description
  // lock, so it conflicts with the code's own lock even inside this process.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  // A no-op pause makes the share retries run without sleeping until they give up.
  set_share_pause([](int) {});
  sent();
  Arrive("Second Caller");
  set_share_pause(nullptr);
  close(fd);
  EXPECT_EQ(NpcFiles(), before) << "no growth or replacement while the other node works";
  EXPECT_NE(sent().find("ERROR Opening LASTONE.ON"), std::string::npos);
  // After the lock is released, the same caller still counts as a change, because the blocked run
  // did not record it in LASTONE.ON.
  Arrive("Second Caller");
  EXPECT_NE(NpcFiles(), before) << "once it is done, this node takes its turn";
}

TEST_F(Npcs, WhenEveryNameIsTakenTheDrawEndsWithANumberedName) {
  // PLAYER.DAT takes every name in the table for both sexes, so each NPC must receive a distinct
  // name that ends in a digit.
  std::vector<PlayerRecord> everybody;
  for (int row = 0; row < NPC_NAME_ROWS; ++row)
    for (bool female : {false, true}) everybody.push_back(DriverCharacter(NpcName(row, female)));
  WriteWholeFile(dir_.file("PLAYER.DAT"), EncodedRecords(everybody));
  InitNPC();
  std::set<std::string> names;
  for (int16_t i = 0; i < 4; ++i) {
    const std::string name = Npc(i).name;
    EXPECT_NE(name.find_last_of("0123456789"), std::string::npos) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
}

}  // namespace
