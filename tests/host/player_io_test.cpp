// GetPlayerInfo and WritePlayerInfo on real files: the selector table, side
// records and owner marks, the day file, the guard, and the failure paths that
// must never damage another character's record.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/share_retry.h"
#include "host/state.h"
#include "host_fixture.h"

namespace {

void no_pause(int) {}

std::vector<uint8_t> slice(const std::vector<uint8_t>& b, size_t off, size_t n) {
  if (off + n > b.size()) return {};
  return std::vector<uint8_t>(b.begin() + static_cast<long>(off), b.begin() + static_cast<long>(off + n));
}

void write_day(const std::string& path, int16_t day) {
  WriteFile(path, {static_cast<uint8_t>(day), static_cast<uint8_t>(static_cast<uint16_t>(day) >> 8)});
}

class PlayerIoTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    set_share_pause(no_pause);  // contention cases fail fast
    chars_ = {MakeCharacter("`4Alda", "Alice Alder", 0), MakeCharacter("`2Bob", "Robert Roe", 1),
              MakeCharacter("Cara", "Carol Cole", 2)};
    WriteHostFile(host_path("PLAYER.DAT"), chars_);
    WriteFile(module_path("PLAYERS.INV"), InventoryFileBytes(chars_));
    write_day(module_path("CURRENT.DAY"), 77);
  }
  std::vector<PlayerRecord> chars_;
};

void expect_same_character(const PlayerRecord& got, const PlayerRecord& want) {
  EXPECT_STREQ(got.raw_name, want.raw_name);
  EXPECT_STREQ(got.name, want.name);
  EXPECT_STREQ(got.real_name, want.real_name);
  EXPECT_EQ(got.gold, want.gold);
  EXPECT_EQ(got.host_244, want.host_244);
  EXPECT_EQ(0, std::memcmp(got.item_ids, want.item_ids, sizeof got.item_ids));
  EXPECT_STREQ(got.desc_lines[3], want.desc_lines[3]);
  EXPECT_STREQ(got.victory_cry, want.victory_cry);
}

TEST_F(PlayerIoTest, ReadChangeWriteTouchesOnlyThatRecord) {
  const std::vector<uint8_t> before = ReadFile(host_path("PLAYER.DAT"));
  ASSERT_EQ(GetPlayerInfo(player, 1, 0), 0);
  expect_same_character(player, chars_[1]);
  EXPECT_STREQ(player.name, "Bob");
  EXPECT_EQ(player.account, 1);
  EXPECT_EQ(player.is_npc, 0);
  EXPECT_EQ(currentday, 77);

  player.gold += 1000;
  player.item_counts[5] = 42;
  WritePlayerInfo(player, player.account, 0);

  const std::vector<uint8_t> after = ReadFile(host_path("PLAYER.DAT"));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(slice(after, 0, 236), slice(before, 0, 236));
  EXPECT_EQ(slice(after, 472, 236), slice(before, 472, 236));
  PlayerRecord want = chars_[1];
  want.gold += 1000;
  EXPECT_EQ(slice(after, 236, 236), HostFileBytes({want}));  // raw_name written coded

  const std::vector<uint8_t> inv = ReadFile(module_path("PLAYERS.INV"));
  PlayerRecord back{};
  std::strcpy(back.real_name, "Robert Roe");
  EXPECT_EQ(decode_inventory_record(&inv[720], back), 'R');
  EXPECT_EQ(back.item_counts[5], 42);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PlayerIoTest, UnchangedTextFieldsAreWrittenBackByteForByte) {
  // Bytes the host game or another module left after a terminator, and a
  // length byte above the field's size, in record 1 and its side record.
  std::vector<uint8_t> host = ReadFile(host_path("PLAYER.DAT"));
  std::vector<uint8_t> inv = ReadFile(module_path("PLAYERS.INV"));
  const size_t rec = 236, side = 720;
  ASSERT_EQ(host[rec + 0], 5);                       // raw_name "`2Bob"
  host[rec + 0] = 200;                               // length above the 20 characters
  for (size_t i = 7; i < 21; ++i) host[rec + i] = 'x';  // after its NUL at byte 6
  host[rec + 21 + 1 + 40] = 'J';                     // real_name tail
  host[rec + 82 + 1 + 18] = 'W';                     // weapon_name tail
  inv[side + 80 + 70] = 'D';                         // desc_lines[0] tail
  inv[side + 560 + 50] = 'C';                        // death_cry tail
  WriteFile(host_path("PLAYER.DAT"), host);
  WriteFile(module_path("PLAYERS.INV"), inv);

  ASSERT_EQ(GetPlayerInfo(player, 1, kPlayerFile), 0);
  EXPECT_STREQ(player.raw_name, "`2Bob");
  WritePlayerInfo(player, player.account, kPlayerFile);
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), host) << "a visit that changed nothing";
  EXPECT_EQ(ReadFile(module_path("PLAYERS.INV")), inv);

  // A text the module changes is written as the text and zeros; the rest of
  // the record keeps its bytes.
  std::snprintf(player.weapon_name, sizeof player.weapon_name, "%s", "Axe");
  WritePlayerInfo(player, player.account, kPlayerFile);
  std::vector<uint8_t> want = host;
  want[rec + 82] = 3;
  std::memcpy(&want[rec + 83], "Axe", 3);
  std::fill(want.begin() + rec + 86, want.begin() + rec + 103, 0);
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), want);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PlayerIoTest, NewOrForeignSideRecordGivesDefaultsAndDropsOldTelegrams) {
  struct Case {
    const char* what;
    int16_t account;
    bool foreign_mark;   // the side record belongs to a previous owner
  };
  const Case cases[] = {
      {"side file too short for the account", 2, false},
      {"owner mark of someone else", 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> inv = InventoryFileBytes({chars_[0]});  // only record 0
    if (c.foreign_mark) {
      inv = InventoryFileBytes({chars_[0], chars_[1]});
      inv[INVENTORY_RECORD_SIZE + 719] = 'Q';
    }
    WriteFile(module_path("PLAYERS.INV"), inv);
    const std::string telegram = module_path(std::to_string(c.account) + ".MSG");
    const std::string other_telegram = module_path("0.MSG");
    WriteFile(telegram, {'h', 'i'});
    WriteFile(other_telegram, {'h', 'i'});

    PlayerRecord r{};
    ASSERT_EQ(GetPlayerInfo(r, c.account, 0), 0) << c.what;
    EXPECT_STREQ(r.desc_lines[0], "A lonely warrior.") << c.what;
    EXPECT_STREQ(r.death_cry, "AAAAAAAAAAAAGGGGGGGGGGHHHHHHHHHHH!!!!") << c.what;
    EXPECT_STREQ(r.victory_cry, "YES!, I knew I would conquer you.") << c.what;
    EXPECT_EQ(r.item_ids[0], 0) << c.what;
    EXPECT_EQ(r.counters_day, r.last_day_on) << c.what;
    EXPECT_EQ(r.resurrections_today, 0) << c.what;
    EXPECT_FALSE(Exists(telegram)) << c.what;
    EXPECT_TRUE(Exists(other_telegram)) << c.what;
  }
}

TEST_F(PlayerIoTest, MissingSideFileGivesDefaultsAndIsCreatedByTheWrite) {
  std::remove(module_path("PLAYERS.INV").c_str());
  ASSERT_EQ(GetPlayerInfo(player, 0, 0), 0);
  EXPECT_STREQ(player.desc_lines[0], "A lonely warrior.");
  EXPECT_EQ(player.item_ids[0], 0);
  WritePlayerInfo(player, 0, 0);
  const std::vector<uint8_t> inv = ReadFile(module_path("PLAYERS.INV"));
  ASSERT_EQ(inv.size(), 720u);
  EXPECT_EQ(inv[719], 'A');
}

TEST_F(PlayerIoTest, LockedSideFileIsNotResetOnDisk) {
  // PLAYERS.INV exists but another node holds it past the retry budget: the
  // record shows defaults, and writing it must not put them over the real
  // inventory.
  const std::vector<uint8_t> inv_before = ReadFile(module_path("PLAYERS.INV"));
  {
    LockHolder holder(module_path("PLAYERS.INV"), F_WRLCK);
    ASSERT_EQ(GetPlayerInfo(player, 1, 0), 0);
  }
  EXPECT_STREQ(player.desc_lines[0], "A lonely Warrior");
  EXPECT_STREQ(player.raw_name, "`2Bob");
  player.gold = 5;
  WritePlayerInfo(player, 1, 0);
  EXPECT_EQ(ReadFile(module_path("PLAYERS.INV")), inv_before);
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT"))[236 + 109], 5);  // the host record still goes

  // A later good read restores the inventory and writes go through again.
  ASSERT_EQ(GetPlayerInfo(player, 1, 0), 0);
  expect_same_character(player, [&] {
    PlayerRecord w = chars_[1];
    w.gold = 5;
    return w;
  }());
  player.item_counts[0] = 99;
  WritePlayerInfo(player, 1, 0);
  EXPECT_NE(ReadFile(module_path("PLAYERS.INV")), inv_before);
}

TEST_F(PlayerIoTest, AnUnreadSideBelongsToTheRecordNotToItsAddress) {
  // A record whose side file could not be opened ends its life; another
  // record made in the same memory, with the same account, is written in
  // full: the mark of the unread side went with the first record.
  alignas(PlayerRecord) unsigned char slot[sizeof(PlayerRecord)];
  {
    PlayerRecord* first = new (slot) PlayerRecord{};
    LockHolder holder(module_path("PLAYERS.INV"), F_WRLCK);
    ASSERT_EQ(GetPlayerInfo(*first, 1, kPlayerFile), 0);
    first->~PlayerRecord();
  }
  TakeOutput();
  PlayerRecord* second = new (slot) PlayerRecord(chars_[1]);
  second->account = 1;
  second->item_counts[0] = 99;
  WritePlayerInfo(*second, 1, kPlayerFile);
  PlayerRecord back{};
  std::strcpy(back.real_name, "Robert Roe");
  const std::vector<uint8_t> inv = ReadFile(module_path("PLAYERS.INV"));
  ASSERT_GE(inv.size(), 2 * INVENTORY_RECORD_SIZE);
  decode_inventory_record(&inv[INVENTORY_RECORD_SIZE], back);
  EXPECT_EQ(back.item_counts[0], 99) << "the second record's inventory was not written";
  second->~PlayerRecord();
}

TEST_F(PlayerIoTest, FailedReadLeavesTheRecordWhole) {
  ASSERT_EQ(GetPlayerInfo(opponent, 0, 0), 0);
  const PlayerRecord alda = opponent;

  struct Case {
    const char* what;
    void (*damage)(PlayerIoTest*);
    int16_t account;
  };
  const Case cases[] = {
      {"short last record",
       [](PlayerIoTest* t) {
         std::vector<uint8_t> b = ReadFile(t->host_path("PLAYER.DAT"));
         b.resize(2 * 236 + 100);
         WriteFile(t->host_path("PLAYER.DAT"), b);
       },
       2},
      {"account past the end", [](PlayerIoTest*) {}, 9},
      {"player file missing",
       [](PlayerIoTest* t) { std::remove(t->host_path("PLAYER.DAT").c_str()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(this);
    EXPECT_EQ(GetPlayerInfo(opponent, c.account, 0), -1) << c.what;
    // Nothing of the record that could not be read mixes into the one held.
    expect_same_character(opponent, alda);
    EXPECT_EQ(opponent.hit_points, alda.hit_points) << c.what;
    TakeOutput();
  }
}

TEST_F(PlayerIoTest, LockedPlayerFileIsAFailedRead) {
  PlayerRecord r = chars_[2];
  {
    LockHolder holder(host_path("PLAYER.DAT"), F_WRLCK);
    EXPECT_EQ(GetPlayerInfo(r, 0, 0), -1);
  }
  expect_same_character(r, chars_[2]);
  const std::string out = TakeOutput();
  EXPECT_NE(out.find("GOPEN: ACCESS DENIED"), std::string::npos);
  EXPECT_EQ(TakeReports(), (std::vector<HostReport>{{OpenReport::kShowAndLog, host_path("PLAYER.DAT")}}));
}

TEST_F(PlayerIoTest, NegativeAccountReadsAndWritesNothing) {
  std::remove(module_path("CURRENT.DAY").c_str());
  const std::vector<uint8_t> players = ReadFile(host_path("PLAYER.DAT"));
  const std::vector<uint8_t> inv = ReadFile(module_path("PLAYERS.INV"));
  PlayerRecord r = chars_[0];
  EXPECT_EQ(GetPlayerInfo(r, -1, 0), -1);
  EXPECT_EQ(TakeOutput(), "-1 is an Invalid Account Number! List players for account numbers.\n\r");
  std::remove(module_path("CURRENT.DAY").c_str());  // the read made it; the write must not

  WritePlayerInfo(r, -3, 0);
  EXPECT_EQ(TakeOutput(), "-3 is an Invalid Account Number! List players for account numbers.\n\r");
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), players);
  EXPECT_EQ(ReadFile(module_path("PLAYERS.INV")), inv);
  EXPECT_FALSE(Exists(module_path("CURRENT.DAY")));
}

TEST_F(PlayerIoTest, HostPlayerFileIsNeverExtendedNorCreated) {
  const std::vector<uint8_t> players = ReadFile(host_path("PLAYER.DAT"));
  PlayerRecord r = MakeCharacter("Dan", "Dan Doe", 3);
  WritePlayerInfo(r, 3, 0);  // one past the last record
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), players);
  EXPECT_EQ(TakeOutput(), "3 is an Invalid Account Number! List players for account numbers.\n\r");
  EXPECT_NE(LogText().find("past the end"), std::string::npos);

  std::remove(host_path("PLAYER.DAT").c_str());
  WritePlayerInfo(r, 0, 0);
  EXPECT_FALSE(Exists(host_path("PLAYER.DAT")));
  EXPECT_EQ(TakeReports(),
            (std::vector<HostReport>{{OpenReport::kBrightRedAndLog, host_path("PLAYER.DAT")}}));
}

TEST_F(PlayerIoTest, NonPlayerCharactersAreKeptOutOfThePlayerFile) {
  std::strcpy(player.real_name, "Robert Roe");
  std::strcpy(player.name, "Bob");
  std::strcpy(opponent.real_name, "NPC 4");
  std::strcpy(opponent.name, "Grunt");
  struct Case {
    const char* what;
    int16_t is_npc;
    const char* real_name;
  };
  const Case cases[] = {
      {"flagged", 1, "Somebody"},
      {"real name says so", 0, "the npc 3"},
  };
  const std::vector<uint8_t> players = ReadFile(host_path("PLAYER.DAT"));
  for (const Case& c : cases) {
    std::remove(module_path("CURRENT.DAY").c_str());
    PlayerRecord r = MakeCharacter("Grunt", c.real_name, 5);
    r.is_npc = c.is_npc;
    WritePlayerInfo(r, 1, 0);
    EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), players) << c.what;
    EXPECT_TRUE(Exists(module_path("CURRENT.DAY"))) << c.what;  // the day file is still written
  }
  const std::string log = LogText();
  const char* lines[] = {
      "ERROR: Attempt to write NPC data to PLAYER.DAT has been stopped",
      "Please include a copy of this log file with the information below",
      "Program: ",
      "Account->NPC: 0 Account->Real Name: the npc 3",
      "Account->Name: Grunt",
      "Player->Real Name: Robert Roe  Player->Name: Bob",
      "Opponent->Real Name: NPC 4  Opponent->Name: Grunt",
  };
  size_t at = log.find("Account->NPC: 1 Account->Real Name: Somebody");
  ASSERT_NE(at, std::string::npos);
  for (const char* line : lines) {  // the second block, in order
    size_t next = log.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next;
  }
}

TEST_F(PlayerIoTest, DayFileIsNeverRewrittenWithAStaleDay) {
  const std::string day = module_path("CURRENT.DAY");
  ASSERT_EQ(GetPlayerInfo(player, 0, 0), 0);
  EXPECT_EQ(currentday, 77);

  // Another program moves the day on; our write keeps it and learns it.
  write_day(day, 78);
  WritePlayerInfo(player, 0, 0);
  EXPECT_EQ(ReadFile(day), (std::vector<uint8_t>{78, 0}));
  EXPECT_EQ(currentday, 78);

  // A read that could not open the day file leaves 0 in memory; the write
  // must not put that 0 over the day.
  {
    LockHolder holder(day, F_WRLCK);
    GetPlayerInfo(player, 0, 0);
  }
  EXPECT_EQ(currentday, 0);
  WritePlayerInfo(player, 0, 0);
  EXPECT_EQ(ReadFile(day), (std::vector<uint8_t>{78, 0}));

  // A missing day file is created with the day we hold.
  std::remove(day.c_str());
  currentday = 0x0102;
  WritePlayerInfo(player, 0, 0);
  EXPECT_EQ(ReadFile(day), (std::vector<uint8_t>{2, 1}));

  // A day file too short to hold a day leaves currentday as it was.
  WriteFile(day, {9});
  currentday = 55;
  GetPlayerInfo(player, 0, 0);
  EXPECT_EQ(currentday, 55);
}

TEST_F(PlayerIoTest, SelectorsNameTheirFiles) {
  struct Case {
    int16_t selector;
    const char* written;     // record file the writer uses
    const char* side;        // side file, or "" for none
    size_t record_size;
    size_t side_size;
  };
  const Case cases[] = {
      {1, "NPC.DAT", "NPCS.INV", 236, 720},
      {7, "BBSDATA.2", "DESCDATA.2", 168, 736},
      {-3, "OUT/INTRYOLM.DAT", "DESCDATA.-8", 168, 736},
      {-4, "BBSDATA.-9", "DESCDATA.-9", 168, 736},
      {-8, "BBSDATA.-13", "", 168, 0},
  };
  ASSERT_EQ(mkdir(module_path("OUT").c_str(), 0777), 0);
  for (const Case& c : cases) {
    PlayerRecord r = MakeCharacter("Visitor", "Vic Visitor", 9);
    WritePlayerInfo(r, 1, c.selector);
    EXPECT_EQ(ReadFile(module_path(c.written)).size(), 2 * c.record_size) << c.selector;
    if (c.side[0] != '\0') {
      EXPECT_EQ(ReadFile(module_path(c.side)).size(), 2 * c.side_size) << c.selector;
    }
    if (c.selector != 0 && c.selector != 1) {
      EXPECT_EQ(r.bbs, c.selector - 5) << c.selector;
    }
  }
  EXPECT_FALSE(Exists(module_path("DESCDATA.-13")));

  // Reading: -4 comes from IN/INTRYOLM.DAT; other boards from BBSDATA.
  ASSERT_EQ(mkdir(module_path("IN").c_str(), 0777), 0);
  PlayerRecord incoming = MakeCharacter("Stranger", "Sam Stranger", 4);
  std::vector<uint8_t> b(2 * SHORT_RECORD_SIZE, 0);
  encode_short_record(incoming, &b[SHORT_RECORD_SIZE]);
  WriteFile(module_path("IN/INTRYOLM.DAT"), b);
  PlayerRecord r{};
  EXPECT_EQ(GetPlayerInfo(r, 1, -4), 0);
  EXPECT_STREQ(r.name, "Stranger");
  EXPECT_EQ(r.bbs, -9);

  EXPECT_EQ(GetPlayerInfo(r, 1, 7), 0);
  EXPECT_STREQ(r.name, "Visitor");
  EXPECT_STREQ(r.desc_lines[2], "Description line 2 of Visitor");  // DESCDATA.2 owner matched
  EXPECT_EQ(r.bbs, 2);
  EXPECT_EQ(r.is_npc, 0);

  EXPECT_EQ(GetPlayerInfo(r, 1, 1), 0);
  EXPECT_EQ(r.is_npc, 1);
  EXPECT_EQ(r.bbs, 0);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PlayerIoTest, MissingInterBoardFiles) {
  PlayerRecord r{};
  // This board's own file (board 0, selector 5) is simply absent: no message.
  EXPECT_EQ(GetPlayerInfo(r, 0, 5), -1);
  EXPECT_EQ(TakeOutput(), "");
  // Another board's file is reported.
  EXPECT_EQ(GetPlayerInfo(r, 0, 8), -1);
  EXPECT_EQ(TakeReports(), (std::vector<HostReport>{{OpenReport::kShowAndLog, module_path("BBSDATA.3")}}));

  // A description file that cannot be opened fails the read and leaves the
  // side fields in memory as they were; the record's description is not
  // written over later.
  PlayerRecord v = MakeCharacter("Visitor", "Vic Visitor", 9);
  WritePlayerInfo(v, 0, 8);
  const std::vector<uint8_t> desc = ReadFile(module_path("DESCDATA.3"));
  std::snprintf(r.desc_lines[0], sizeof r.desc_lines[0], "%s", "kept");
  r.item_ids[3] = 77;
  {
    LockHolder holder(module_path("DESCDATA.3"), F_WRLCK);
    EXPECT_EQ(GetPlayerInfo(r, 0, 8), -1);
  }
  EXPECT_STREQ(r.name, "Visitor");
  EXPECT_STREQ(r.desc_lines[0], "kept");
  EXPECT_EQ(r.item_ids[3], 77);
  WritePlayerInfo(r, 0, 8);
  EXPECT_EQ(ReadFile(module_path("DESCDATA.3")), desc);
  TakeOutput();
}

TEST_F(PlayerIoTest, ShortDescriptionRecordLeavesTheCountersItDoesNotReach) {
  PlayerRecord v = MakeCharacter("Visitor", "Vic Visitor", 9);
  WritePlayerInfo(v, 0, 8);
  // Cut the description record inside day_counter1 (bytes 722..725).
  std::vector<uint8_t> desc = ReadFile(module_path("DESCDATA.3"));
  ASSERT_EQ(desc.size(), DESCRIPTION_RECORD_SIZE);
  desc.resize(724);
  WriteFile(module_path("DESCDATA.3"), desc);

  PlayerRecord r{};
  r.day_counter2 = 555;
  r.resurrections_today = 6;
  r.counters_day = -12;
  ASSERT_EQ(GetPlayerInfo(r, 0, 8), 0);
  EXPECT_EQ(r.day_counter0, v.day_counter0);  // read
  EXPECT_EQ(r.day_counter2, 555);             // not reached: as it was
  EXPECT_EQ(r.resurrections_today, 6);
  EXPECT_EQ(r.counters_day, -12);
  EXPECT_STREQ(r.desc_lines[0], "A lonely warrior.");  // a record cut short is not the owner's
  EXPECT_EQ(TakeOutput(), "");
}

TEST(TextUtils, StripAndContainment) {
  struct StripCase {
    const char* in;
    const char* out;
  };
  const StripCase strips[] = {
      {"`2Bob", "Bob"}, {"B`4o`!b", "Bob"}, {"Bob`", "Bob"}, {"``x", "x"}, {"", ""},
  };
  for (const StripCase& c : strips) EXPECT_STREQ(strip(c.in), c.out) << c.in;

  EXPECT_TRUE(g_strstr("Grunt the NPC", "npc"));
  EXPECT_TRUE(g_strstr("npc", "NPC"));
  EXPECT_FALSE(g_strstr("Nicely Pac", "npc"));
  EXPECT_FALSE(g_strstr("NP", "NPC"));
}

}  // namespace

// The stock reporter: what each kind shows the caller and writes to the log.
TEST_F(PlayerIoTest, StockReporterTexts) {
  SetReporter(nullptr);
  const std::string path = module_path("X`redY.DAT");  // a path is never a colour name
  const struct {
    OpenReport kind;
    std::string shown;   // on a plain terminal: colour names gone
    std::string logged;  // "" when nothing is logged
  } cases[] = {
      {OpenReport::kShowAndLog, "ERROR OPENING " + path + "\n\r", "ERROR Opening: " + path},
      {OpenReport::kShowOnly, "ERROR OPENING " + path + "\n\r", ""},
      {OpenReport::kBrightRedAndLog, "ERROR OPENING " + path + "\n\r", "ERROR Opening: " + path},
      {OpenReport::kRosterAndLog, "ERROR OPENING " + path + "\n\r", "ERROR Opening: " + path},
      {OpenReport::kCurrentDayAndLog, "ERROR OPENING " + path + " to write current day.\n\r",
       "ERROR Opening: " + path + " to write current day"},
  };
  for (const auto& c : cases) {
    const size_t log_before = LogText().size();
    ReportOpenError(c.kind, path);
    EXPECT_EQ(TakeOutput(), c.shown) << static_cast<int>(c.kind);
    const std::string log = LogText().substr(log_before);
    if (c.logged.empty())
      EXPECT_EQ(log, "") << static_cast<int>(c.kind);
    else
      EXPECT_NE(log.find(c.logged + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(ReportLogged(HostReport{c.kind, path}), c.logged);
  }
  // The colour before the text is the kit's to interpret.
  EXPECT_EQ(ReportShown(HostReport{OpenReport::kBrightRedAndLog, "P"}), "`bright red`ERROR OPENING P\n\r");
  EXPECT_EQ(ReportShown(HostReport{OpenReport::kRosterAndLog, "P"}), "`Bright Red`ERROR OPENING P\n\r");
}
