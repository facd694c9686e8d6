// Whole visits of the real VORNAS binary on a temporary board, through the
// terminal harness: what a visit leaves behind, the Kordrum form, hang-ups,
// and start-ups that must fail without touching a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/test_character.h"
#include "common/press.h"
#include "host/record_codec.h"
#include "host/state.h"
#include "startup/startup.h"
#include "world/action_queue.h"
#include "world/action_record.h"
#include "world/presence_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTimeout = 20000;

// Only the raw and the real name set: the shown name stays empty.
PlayerRecord Character(const char* raw_name, const char* real_name, int16_t level) {
  PlayerRecord r = TestCharacter(raw_name, level);
  std::memset(r.name, 0, sizeof r.name);
  std::memset(r.real_name, 0, sizeof r.real_name);
  std::strcpy(r.real_name, real_name);
  r.experience = 12345;
  r.on_now = 1;
  r.last_day_on = 77;
  return r;
}

std::string Encode(const PlayerRecord& r) { return EncodedRecords({r}); }

// A board: host game directory <root>/yolm/ with PLAYER.DAT and the link
// files of node 1, the module in <root>/yolm/qelvara/ with the binary and
// QELVARA.CFG, and two other callers present on nodes 2 and 3.
class Board : public BoardTest {
 public:
  void SetUp() override {
    root_ = dir_.path();
    host_ = root_ + "/yolm/";
    module_ = host_ + "qelvara/";
    fs::create_directories(module_);
    fs::copy_file(VORNAS_BINARY, module_ + "VORNAS");
    Config(true);

    players_ = Encode(Character("Ann", "Ann Lee", 1)) +
               Encode(Character("Brom", "Brom Hale", 4));
    // Caller in record 2: a coloured name, and bytes after the weapon name's
    // end that the host left there, which the module writes back unchanged.
    std::string caller = Encode(Character("`2Grim`0jaw", "Walter Brenner", 6));
    caller[82 + 1 + 11] = 'Z';
    players_ += caller;
    WriteWholeFile(host_ + "PLAYER.DAT", players_);
    Info("2", "3", "0", "0");
    WriteWholeFile(host_ + "NODE1.DAT", "Yolm node file\r\n\r\n\r\nPORT 3F8 4\r\n");
    for (int other = 2; other <= 3; ++other) {
      uint8_t rec[PRESENCE_RECORD_SIZE];
      EncodePresence(other == 2 ? "Ann" : "Brom", "The Kordrum", static_cast<int16_t>(other - 2),
                     rec);
      WriteWholeFile(module_ + "KWO_IGMS." + std::to_string(other),
                std::string(reinterpret_cast<char*>(rec), sizeof rec));
    }
    WriteWholeFile(host_ + "OUT.0", "Ann's outgoing mail");
    WriteWholeFile(host_ + "OUT.2", "stale");
  }

  void Config(bool with_bbsdir) {
    std::string cfg = "SysopName Test Sysop\r\nSystemName Test Board\r\n";
    if (with_bbsdir) cfg += "BBSDir " + host_ + "\r\n";
    cfg += "Nodes 4\r\nPOLLTIME 50\r\n";
    WriteWholeFile(module_ + "QELVARA.CFG", cfg);
  }

  // INFO.1 as the host writes it (LF line ends here; the module writes CR LF).
  void Info(const std::string& account, const char* mode, const char* port, const char* speed) {
    WriteWholeFile(host_ + "INFO.1", account + "\n" + mode + "\nRIP NO\nFAIRY NO\n60\nGrimjaw\n" +
                                    "Walter\nBrenner\n" + port + "\n" + speed + "\n0\n" +
                                    "INTERNAL\nNORMAL\nCLEAN MODE OFF\n");
  }

  std::string ExpectedInfo(int minutes, const char* mode, const char* port, const char* speed) {
    return std::string("2\r\n") + mode + "\r\nRIP NO\r\nFAIRY NO\r\n" + std::to_string(minutes) +
           "\r\nGrimjaw\r\nWalter\r\nBrenner\r\n" + port + "\r\n" + speed +
           "\r\n0\r\nINTERNAL\r\nNORMAL\r\nCLEAN MODE OFF\r\n";
  }

  // PLAYER.DAT as a local visit that changed nothing leaves it: the caller's
  // record byte for byte (the bytes after the weapon name's end kept), but
  // for the on-line flag, which the end of a local visit clears.
  std::string ExpectedPlayers() const {
    std::string expected = players_;
    expected[2 * FULL_RECORD_SIZE + 170] = 0;  // on_now
    return expected;
  }

  // Every file under the board with its contents.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      std::string rel = e.path().string().substr(root_.size());
      if (e.is_symlink()) {
        files[rel] = "<link>";
      } else if (!e.is_regular_file()) {
        files[rel] = "<dir>";
      } else if (e.path().filename() == "VORNAS") {
        files[rel] = "<binary of " + std::to_string(e.file_size()) + " bytes>";  // short diffs
      } else {
        files[rel] = ReadWholeFile(e.path().string());
      }
    }
    return files;
  }

  Terminal::Options Run(std::vector<std::string> args) const {
    Terminal::Options o;
    o.argv = {module_ + "VORNAS"};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    // A CP437 caller: the club (Ctrl-E) goes out as the control byte itself.
    o.env = {"VORNAS_SEED=7", "LANG=C"};
    o.cwd = root_;
    o.cp437_wire = true;
    return o;
  }

  // Minutes written to line 5 of INFO.1, or -1.
  int MinutesLeft() const {
    std::string info = ReadWholeFile(host_ + "INFO.1");
    std::istringstream in(info);
    std::string line;
    for (int i = 0; i < 5 && std::getline(in, line); ++i) {
    }
    return line.empty() ? -1 : std::atoi(line.c_str());
  }

  bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

  // Prepares the board, takes the snapshot `before_`, starts the module and
  // answers its Ctrl-E test, so that it waits on its warning screen.  The
  // answer must arrive within the module's 500 ms; a machine too busy for
  // that gets a fresh board and another try.
  // In `args`, "HOST" stands for this board's host directory.
  std::unique_ptr<Terminal> StartAnswered(std::vector<std::string> args,
                                          const std::function<void()>& prepare = nullptr) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) {
        TearDown();
        SetUp();
      }
      if (prepare) prepare();
      before_ = Snapshot();
      std::vector<std::string> actual = args;
      for (std::string& a : actual) {
        if (a == "HOST") a = host_;
      }
      auto t = std::make_unique<Terminal>(Run(actual));
      if (!t->wait_for_raw("\x05", kTimeout)) return nullptr;
      t->type("x");
      if (t->wait_for("Press any key to continue...", kTimeout)) return t;
    }
    return nullptr;
  }

  // Leaves from the trail menu: J, or Enter in the Kordrum form.
  static void JourneyBack(Terminal& t, const char* key = "J") {
    // Windows of actions sent meanwhile (a new non-player character) get a key.
    ASSERT_TRUE(WaitPastPrompts(t, "J)ourney back", "Press any key to continue", " ", kTimeout))
        << t.screen_text();
    t.type(key);
  }

  std::string root_, host_, module_, players_;
  std::map<std::string, std::string> before_;
};

}  // namespace

TEST_F(Board, HostVisitWritesBackAndCleansUp) {
  // Exchange files a crashed visit on node 1 left behind.
  const char* const stale[] = {"INCHAT.1", "CHAT.1", "ACTION.1", "ACTTEMP.1", "INROOM.1"};
  auto term = StartAnswered({"1", "HOST"}, [&] {
    for (const char* name : stale) WriteWholeFile(module_ + name, "stale");
  });
  ASSERT_TRUE(term);
  Terminal& t = *term;
  auto& before = before_;

  // While the caller is inside, node 1 is announced in its presence file.
  uint8_t presence[PRESENCE_RECORD_SIZE];
  EncodePresence("Grimjaw", PROGRAM_NAME, 2, presence);
  EXPECT_EQ(ReadWholeFile(module_ + "KWO_IGMS.1"),
            std::string(reinterpret_cast<char*>(presence), sizeof presence));
  EXPECT_NE(t.raw().find("Vorna's Boardinghouse of Qelvara v2.00 TM"), std::string::npos);
  EXPECT_NE(t.raw().find("Beginning test for correct Terminal Setup."), std::string::npos);

  t.type(" ");
  JourneyBack(t);
  ASSERT_EQ(t.wait_exit(kTimeout), 0);

  EXPECT_EQ(ReadWholeFile(host_ + "PLAYER.DAT"), ExpectedPlayers());
  int minutes = MinutesLeft();
  EXPECT_TRUE(minutes == 60 || minutes == 59) << minutes;
  EXPECT_EQ(ReadWholeFile(host_ + "INFO.1"), ExpectedInfo(minutes, "3", "0", "0"));

  EXPECT_FALSE(Exists(module_ + "KWO_IGMS.1"));
  for (const char* name : stale) EXPECT_FALSE(Exists(module_ + name)) << name;
  EXPECT_EQ(ReadWholeFile(module_ + "KWO_IGMS.2"), before["/yolm/qelvara/KWO_IGMS.2"]);
  EXPECT_EQ(ReadWholeFile(module_ + "KWO_IGMS.3"), before["/yolm/qelvara/KWO_IGMS.3"]);
  EXPECT_EQ(ReadWholeFile(host_ + "OUT.0"), "Ann's outgoing mail");
  EXPECT_FALSE(Exists(host_ + "OUT.2"));
  EXPECT_TRUE(Exists(module_ + "VOR001.LOG"));

  // The side file got the caller's record with his owner mark.
  std::string inventory = ReadWholeFile(module_ + "PLAYERS.INV");
  ASSERT_GE(inventory.size(), 3 * INVENTORY_RECORD_SIZE);
  EXPECT_EQ(inventory[3 * INVENTORY_RECORD_SIZE - 1], 'W');

  // Nothing else changed, and new files appeared only in the module directory.
  auto after = Snapshot();
  for (const auto& [name, bytes] : before) {
    if (name == "/yolm/PLAYER.DAT" || name == "/yolm/INFO.1" || name == "/yolm/OUT.2") continue;
    const std::string& file = name;  // a structured binding can't be captured before clang 16
    if (std::any_of(std::begin(stale), std::end(stale),
                    [&](const char* s) { return file == std::string("/yolm/qelvara/") + s; })) {
      continue;
    }
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after[name], bytes) << name;
  }
  for (const auto& [name, bytes] : after) {
    if (!before.count(name)) {
      EXPECT_EQ(name.rfind("/yolm/qelvara/", 0), 0u) << name;
    }
  }
}

TEST_F(Board, ConfiguredDirectoriesDecideWhereEveryFileLands) {
  // DOORDIR written DOS-style, BBSDir without its separator; the command
  // line's directory does not exist, so BBSDir must win.
  auto term = StartAnswered({"1", "/no/such/host/"}, [&] {
    const std::string shared = root_ + "/shared/";
    fs::create_directories(shared);
    fs::rename(module_ + "KWO_IGMS.2", shared + "KWO_IGMS.2");
    fs::rename(module_ + "KWO_IGMS.3", shared + "KWO_IGMS.3");
    WriteWholeFile(module_ + "QELVARA.CFG", "BBSDir " + host_.substr(0, host_.size() - 1) +
                                           "\r\nDOORDIR " + root_ + "\\shared\r\nNodes 4\r\n");
  });
  ASSERT_TRUE(term);
  Terminal& t = *term;
  auto& before = before_;
  const std::string shared = root_ + "/shared/";
  EXPECT_TRUE(Exists(shared + "KWO_IGMS.1"));
  t.type(" ");
  JourneyBack(t);
  ASSERT_EQ(t.wait_exit(kTimeout), 0);

  EXPECT_EQ(ReadWholeFile(host_ + "PLAYER.DAT"), ExpectedPlayers());
  EXPECT_EQ(ReadWholeFile(host_ + "INFO.1"), ExpectedInfo(MinutesLeft(), "3", "0", "0"));
  EXPECT_TRUE(Exists(shared + "VOR001.LOG"));
  EXPECT_TRUE(Exists(shared + "PLAYERS.INV"));
  EXPECT_FALSE(Exists(shared + "KWO_IGMS.1"));
  EXPECT_TRUE(Exists(shared + "KWO_IGMS.2"));
  EXPECT_TRUE(Exists(shared + "KWO_IGMS.3"));
  // The binary's own directory is left as it was.
  auto after = Snapshot();
  for (const auto& [name, bytes] : after) {
    if (name.rfind("/yolm/qelvara/", 0) == 0) {
      EXPECT_EQ(before[name], bytes) << name;
    }
  }
}

TEST_F(Board, HangUpOrSignalStillWritesRecordAndLinkFile) {
  struct Case {
    const char* name;
    bool hang_up;  // else SIGTERM
  } cases[] = {{"hang-up", true}, {"SIGTERM", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // A remote caller on COM1.
    auto term = StartAnswered({"1", "HOST"}, [&] { Info("2", "3", "1", "38400"); });
    ASSERT_TRUE(term);
    Terminal& t = *term;
    if (c.hang_up) {
      t.hangup();
    } else {
      t.signal(SIGTERM);
    }
    t.wait_exit(kTimeout);
    ASSERT_FALSE(t.running());

    // A lost carrier clears the on-line flag in the record written; whether a
    // termination signal counts as one is the kit's business.
    std::string expected = ExpectedPlayers();
    std::string written = ReadWholeFile(host_ + "PLAYER.DAT");
    const size_t on_now = 2 * FULL_RECORD_SIZE + 170;
    expected[on_now] = 0;
    if (!c.hang_up && written.size() > on_now) written[on_now] = 0;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ReadWholeFile(host_ + "INFO.1"), ExpectedInfo(MinutesLeft(), "3", "1", "38400"));
    EXPECT_FALSE(Exists(module_ + "KWO_IGMS.1"));
    EXPECT_TRUE(Exists(module_ + "KWO_IGMS.2"));
    EXPECT_FALSE(Exists(host_ + "OUT.2"));
    // The log tells how the visit ended.
    std::string log = ReadWholeFile(module_ + "VOR001.LOG");
    EXPECT_NE(log.find(c.hang_up ? "Exiting with errorlevel 0 (carrier lost"
                                 : "Exiting with errorlevel 0 (signal SIGTERM)"),
              std::string::npos)
        << log;
  }
}

TEST_F(Board, DailyCountersResetOnlyWhenTheHostDayChanged) {
  // The caller's side record (owner mark 'W') with a resurrection used on
  // day `counters_day`; the host record says he was last on day 77.
  struct Case {
    int16_t counters_day;
    int16_t resurrections_after;
  } cases[] = {{70, 0}, {77, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counters_day);
    TearDown();
    SetUp();
    auto term = StartAnswered({"1", "HOST"}, [&] {
      PlayerRecord side = Character("`2Grim`0jaw", "Walter Brenner", 6);
      side.item_ids[0] = 12;
      side.item_counts[0] = 3;
      side.resurrections_today = 2;
      side.counters_day = c.counters_day;
      uint8_t bytes[INVENTORY_RECORD_SIZE];
      encode_inventory_record(side, bytes);
      WriteWholeFile(module_ + "PLAYERS.INV", std::string(2 * INVENTORY_RECORD_SIZE, '\0') +
                                             std::string(reinterpret_cast<char*>(bytes),
                                                         sizeof bytes));
    });
    ASSERT_TRUE(term);
    term->type(" ");
    JourneyBack(*term);
    ASSERT_EQ(term->wait_exit(kTimeout), 0);

    std::string inventory = ReadWholeFile(module_ + "PLAYERS.INV");
    ASSERT_EQ(inventory.size(), 3 * INVENTORY_RECORD_SIZE);
    PlayerRecord after{};
    uint8_t mark = decode_inventory_record(
        reinterpret_cast<const uint8_t*>(inventory.data()) + 2 * INVENTORY_RECORD_SIZE, after);
    EXPECT_EQ(mark, 'W');
    EXPECT_EQ(after.item_ids[0], 12);  // his own side record, not the defaults
    EXPECT_EQ(after.item_counts[0], 3);
    EXPECT_EQ(after.resurrections_today, c.resurrections_after);
    EXPECT_EQ(after.counters_day, 77);
  }
}

TEST_F(Board, LinkFileThatCannotBeWrittenEndsWithCodeOneAfterTheRecord) {
  // A remote caller, so that the record written at exit (on-line flag
  // cleared by the hang-up) differs from the one written at start.
  auto term = StartAnswered({"1", "HOST"}, [&] { Info("2", "3", "1", "38400"); });
  ASSERT_TRUE(term);
  // The host's INFO.1 can no longer be opened for writing.
  fs::remove(host_ + "INFO.1");
  fs::create_directory(host_ + "INFO.1");
  term->hangup();
  EXPECT_EQ(term->wait_exit(kTimeout), 1);

  EXPECT_NE(ReadWholeFile(module_ + "VOR001.LOG").find("Error opening the INFO.[NODE] file for update"),
            std::string::npos);
  // The shutdown steps before it were all done, the record write included.
  std::string expected = ExpectedPlayers();
  expected[2 * FULL_RECORD_SIZE + 170] = 0;  // on_now
  EXPECT_EQ(ReadWholeFile(host_ + "PLAYER.DAT"), expected);
  EXPECT_FALSE(Exists(module_ + "KWO_IGMS.1"));
  EXPECT_FALSE(Exists(host_ + "OUT.2"));
}

TEST_F(Board, KordrumVisitWithValidToken) {
  Config(false);  // the host directory comes from argument 5
  char part1[CALLER_TOKEN_PART + 1], part2[CALLER_TOKEN_PART + 1];
  ASSERT_EQ(CreateCallerToken(module_.c_str(), "1", part1, part2), 0);
  Terminal t(Run({"1", part1, part2, "30", host_}));
  JourneyBack(t, "\r");  // Enter journeys back in this form
  ASSERT_EQ(t.wait_exit(kTimeout), 0) << t.screen_text();

  EXPECT_FALSE(Exists(module_ + "KWO_TOKN.1"));
  int minutes = MinutesLeft();
  EXPECT_TRUE(minutes == 30 || minutes == 29) << minutes;  // the Kordrum's minutes
  EXPECT_EQ(ReadWholeFile(host_ + "INFO.1"), ExpectedInfo(minutes, "3", "0", "0"));
  EXPECT_EQ(ReadWholeFile(host_ + "PLAYER.DAT"), ExpectedPlayers());
  // No information screen and no visible terminal test in this form.
  EXPECT_EQ(t.raw().find(" TM"), std::string::npos);
  EXPECT_EQ(t.raw().find("Beginning test"), std::string::npos);
  EXPECT_NE(t.raw().find('\x05'), std::string::npos);
  EXPECT_FALSE(Exists(module_ + "KWO_IGMS.1"));
  EXPECT_FALSE(Exists(host_ + "OUT.2"));
  EXPECT_TRUE(Exists(host_ + "OUT.0"));
  // The log tells of the visit, never of the token.
  std::string log = ReadWholeFile(module_ + "VOR001.LOG");
  EXPECT_NE(log.find("Exiting with errorlevel 0"), std::string::npos) << log;
  EXPECT_EQ(log.find(part1), std::string::npos) << log;
  EXPECT_EQ(log.find(part2), std::string::npos) << log;
}

TEST_F(Board, KordrumFormWithBadTokenIsAHostStartThatFails) {
  Config(false);
  char part1[CALLER_TOKEN_PART + 1], part2[CALLER_TOKEN_PART + 1];
  ASSERT_EQ(CreateCallerToken(module_.c_str(), "1", part1, part2), 0);
  std::string forged = std::string(CALLER_TOKEN_PART, 'a');
  // The Kordrum's chat presence and the lines waiting for its caller.
  WriteWholeFile(module_ + "INCHAT.1", "Grimjaw");
  WriteWholeFile(module_ + "CHAT.1", std::string(360, 'c'));
  auto before = Snapshot();
  Terminal t(Run({"1", part1, forged, "30", host_}));
  EXPECT_EQ(t.wait_exit(kTimeout), 1);
  // Read as the host form, argument 2 is no host directory: no INFO.1 there.
  EXPECT_NE(t.raw().find("Does not exist!"), std::string::npos) << t.raw();
  auto after = Snapshot();
  before.erase("/yolm/qelvara/KWO_TOKN.1");  // the token is used up
  EXPECT_NE(after["/yolm/qelvara/VOR001.LOG"].find("INFO.1 does not exist"), std::string::npos);
  after.erase("/yolm/qelvara/VOR001.LOG");
  EXPECT_EQ(after, before);
}

// Every start-up failure is shown to the caller, leaves exactly one line for
// the sysop in the node's log (naming the file and what to do), and changes
// no other file.  A command line without a node number logs to VOR000.LOG.
TEST_F(Board, StartUpFailuresAreLoggedAndTouchNothingElse) {
  const std::string long_dir = "/" + std::string(70, 'd') + "/";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(Board&)> prepare;
    const char* message;
    const char* log;  // a text of the one log line
  };
  std::vector<Case> cases = {
      {"no arguments", {}, nullptr, "The required line parameters are:",
       "ERROR: started without arguments; the host game runs "},
      {"no configuration",
       {"1", host_},
       [](Board& b) { fs::remove(b.module_ + "QELVARA.CFG"); },
       "ERROR: The QELVARA.CFG file was not found, please run VORNAS CONFIG",
       "QELVARA.CFG was not found; run VORNAS CONFIG in "},
      {"unreadable configuration",
       {"1", host_},
       [](Board& b) {
         fs::remove(b.module_ + "QELVARA.CFG");
         fs::create_symlink("QELVARA.CFG", b.module_ + "QELVARA.CFG");  // a loop
       },
       "ERROR: The QELVARA.CFG file can not be read",
       "QELVARA.CFG can not be read (Too many levels of symbolic links); the board's user must "
       "be able to read it"},
      {"DOORDIR missing",
       {"1", host_},
       [](Board& b) {
         WriteWholeFile(b.module_ + "QELVARA.CFG", "DOORDIR " + b.root_ + "/gone\r\n");
       },
       "The DOORDIR directory", "/gone/ in QELVARA.CFG does not exist; make it"},
      {"no link file", {"1", host_}, [](Board& b) { fs::remove(b.host_ + "INFO.1"); },
       "INFO.1 Does not exist!", "INFO.1 does not exist; the host game writes it"},
      {"no node file", {"1", host_}, [](Board& b) { fs::remove(b.host_ + "NODE1.DAT"); },
       "ERROR OPENING", "NODE1.DAT (missing); the host game writes it beside INFO.1"},
      {"account past the end", {"1", host_}, [](Board& b) { b.Info("3", "3", "0", "0"); },
       "can not be read", "of account 3 can not be read from"},
      {"negative account", {"1", host_}, [](Board& b) { b.Info("-1", "3", "0", "0"); },
       "can not be read", "line 1 of INFO.1 must name a whole record"},
      {"account not a number", {"1", host_}, [](Board& b) { b.Info("two", "3", "0", "0"); },
       "can not be read", "line 1 of INFO.1 must name a whole record"},
      {"short record",
       {"1", host_},
       [](Board& b) { fs::resize_file(b.host_ + "PLAYER.DAT", 3 * FULL_RECORD_SIZE - 1); },
       "can not be read", "PLAYER.DAT; line 1 of INFO.1"},
      {"no player file", {"1", host_}, [](Board& b) { fs::remove(b.host_ + "PLAYER.DAT"); },
       "can not be read", "PLAYER.DAT; line 1 of INFO.1"},
      {"node 0", {"0", host_}, nullptr, "The required line parameters are:",
       "is no node number (1 to 9999); in 3RDPARTY.DAT"},
      {"node 10000", {"10000", host_}, nullptr, "The required line parameters are:",
       "is no node number (1 to 9999); in 3RDPARTY.DAT"},
      {"node 1x", {"1x", host_}, nullptr, "The required line parameters are:",
       "is no node number (1 to 9999); in 3RDPARTY.DAT"},
      {"node -1", {"-1", host_}, nullptr, "The required line parameters are:",
       "is no node number (1 to 9999); in 3RDPARTY.DAT"},
      {"node ../1", {"../1", host_}, nullptr, "The required line parameters are:",
       "is no node number (1 to 9999); in 3RDPARTY.DAT"},
      {"host directory too long", {"1", long_dir}, [](Board& b) { b.Config(false); },
       "The host game directory is too long.  It has 72 characters; the limit is 59.",
       "The host game directory is too long (72 characters; the limit is 59)"},
      {"BBSDir too long",
       {"1", host_},
       [](Board& b) {
         WriteWholeFile(b.module_ + "QELVARA.CFG", "BBSDir /" + std::string(300, 'b') + "/\r\n");
       },
       "too long", "A directory in QELVARA.CFG is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Node 1's exchange files, live or stale: a start that fails keeps them.
    for (const char* name : {"KWO_IGMS.1", "INCHAT.1", "CHAT.1", "ACTION.1", "ACTTEMP.1",
                             "INROOM.1"}) {
      WriteWholeFile(module_ + name, name);
    }
    if (c.prepare) c.prepare(*this);
    auto before = Snapshot();
    Terminal t(Run(c.args));
    EXPECT_EQ(t.wait_exit(kTimeout), 1);
    EXPECT_NE(t.raw().find(c.message), std::string::npos) << t.raw();
    auto after = Snapshot();
    bool node_one = !c.args.empty() && c.args[0] == "1";
    const std::string log_name = node_one ? "/yolm/qelvara/VOR001.LOG" : "/yolm/qelvara/VOR000.LOG";
    std::string log = after[log_name];
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    after.erase(log_name);
    EXPECT_EQ(after, before);
  }
}

// Bad values of the kit's keywords are told in the log and change nothing:
// "InactivityTimeout abc" is no "0, no time-out".  A node above Nodes gets a
// warning; the visit goes on.
TEST_F(Board, BadKeywordValuesAndAHighNodeAreLogged) {
  auto term = StartAnswered({"1", "HOST"}, [&] {
    WriteWholeFile(module_ + "QELVARA.CFG", "BBSDir " + host_ + "\r\nNodes 4\r\n"
                                           "Charset FOO\r\nInactivityTimeout abc\r\n");
  });
  ASSERT_TRUE(term);
  term->type(" ");
  JourneyBack(*term);
  ASSERT_EQ(term->wait_exit(kTimeout), 0);
  std::string log = ReadWholeFile(module_ + "VOR001.LOG");
  EXPECT_NE(log.find("WARNING: Charset FOO in the configuration file is not understood"),
            std::string::npos) << log;
  EXPECT_NE(log.find("WARNING: InactivityTimeout abc in the configuration file is not "
                     "understood; seconds, 0 for none; the time-out is kept"),
            std::string::npos) << log;
  EXPECT_EQ(log.find("above Nodes"), std::string::npos) << log;
  EXPECT_NE(log.find("Exiting with errorlevel 0 (journeyed back)"), std::string::npos) << log;

  TearDown();
  SetUp();
  auto high = StartAnswered({"5", "HOST"}, [&] {
    fs::copy_file(host_ + "INFO.1", host_ + "INFO.5");
    fs::copy_file(host_ + "NODE1.DAT", host_ + "NODE5.DAT");
  });
  ASSERT_TRUE(high);
  high->type(" ");
  JourneyBack(*high);
  ASSERT_EQ(high->wait_exit(kTimeout), 0);
  log = ReadWholeFile(module_ + "VOR005.LOG");
  EXPECT_NE(log.find("WARNING: node 5 is above Nodes 4 in QELVARA.CFG"), std::string::npos)
      << log;
}

TEST_F(Board, LockedPlayerFileEndsStartUpCleanly) {
  // Another node holds PLAYER.DAT for writing longer than the retry budget.
  int fd = open((host_ + "PLAYER.DAT").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  auto before = Snapshot();
  Terminal t(Run({"1", host_}));
  EXPECT_EQ(t.wait_exit(kTimeout), 1);
  EXPECT_NE(t.raw().find("can not be read"), std::string::npos) << t.raw();
  auto after = Snapshot();
  EXPECT_NE(after["/yolm/qelvara/VOR001.LOG"].find("PLAYER.DAT; line 1 of INFO.1"),
            std::string::npos);
  after.erase("/yolm/qelvara/VOR001.LOG");
  EXPECT_EQ(after, before);
  close(fd);
}

TEST_F(Board, ConfigFormRunsNoExitSequence) {
  // A stale presence file of node 1 and the host's files stay as they are:
  // the configuration program is no visit.
  WriteWholeFile(module_ + "KWO_IGMS.1", "stale");
  WriteWholeFile(module_ + "ACTION.1", "queued");
  auto before = Snapshot();
  Terminal t(Run({"CoNfIg"}));
  ASSERT_TRUE(t.wait_for("Quit Configuration", kTimeout)) << t.screen_text();
  t.type("Q");
  ASSERT_TRUE(t.wait_for("Save any changes", kTimeout)) << t.screen_text();
  t.type("N");
  ASSERT_EQ(t.wait_exit(kTimeout), 0);

  EXPECT_TRUE(Exists(module_ + "VOR000.LOG"));
  auto after = Snapshot();
  after.erase("/yolm/qelvara/VOR000.LOG");
  EXPECT_EQ(after, before);
}

TEST_F(Board, ASecondStartOnABusyNodeIsRefusedAndTakesNothing) {
  auto term = StartAnswered({"1", "HOST"});
  ASSERT_TRUE(term);
  const std::string presence = ReadWholeFile(module_ + "KWO_IGMS.1");
  WriteWholeFile(module_ + "ACTION.1", "");
  Terminal second(Run({"1", host_}));
  EXPECT_EQ(second.wait_exit(kTimeout), 1);
  EXPECT_NE(second.raw().find("Node 1 is in use"), std::string::npos) << second.raw();
  EXPECT_EQ(ReadWholeFile(module_ + "KWO_IGMS.1"), presence);
  EXPECT_TRUE(Exists(module_ + "ACTION.1"));
  term->type(" ");
  JourneyBack(*term);
  EXPECT_EQ(term->wait_exit(kTimeout), 0);
}

// Two starts on node 1 at the same moment: one goes on, the other is refused
// and the node stays the first one's.  Each round's visit is killed, so the
// next round races over the file it left.
TEST_F(Board, OfTwoStartsAtOnceOnOneNodeOnlyOneGoesOn) {
  const std::string presence = module_ + "KWO_IGMS.1";
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Terminal a(Run({"1", host_}));
    Terminal b(Run({"1", host_}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeout);
    while (a.running() && b.running() && std::chrono::steady_clock::now() < deadline) {
      a.pump(2);
      b.pump(2);
    }
    ASSERT_NE(a.running(), b.running()) << "both starts went on\n" << a.raw() << "\n" << b.raw();
    Terminal& refused = a.running() ? b : a;
    Terminal& playing = a.running() ? a : b;
    EXPECT_EQ(refused.wait_exit(kTimeout), 1);
    EXPECT_NE(refused.raw().find("Node 1 is in use"), std::string::npos) << refused.raw();
    EXPECT_TRUE(playing.wait_until([&] { return PresenceHeldLive(presence.c_str(), PROGRAM_NAME); },
                                   kTimeout));
    EXPECT_TRUE(playing.running());
  }
}

TEST_F(Board, ActionsStillQueuedAtExitReachTheLastWriteOfTheRecord) {
  // The caller carries flowers, so the journey back stops at the old woman's
  // question: no menu looks at the queue after that.
  auto term = StartAnswered({"1", "HOST"}, [&] {
    PlayerRecord side = Character("`2Grim`0jaw", "Walter Brenner", 6);
    side.item_ids[0] = -14;
    uint8_t bytes[INVENTORY_RECORD_SIZE];
    encode_inventory_record(side, bytes);
    WriteWholeFile(module_ + "PLAYERS.INV", std::string(2 * INVENTORY_RECORD_SIZE, '\0') +
                                           std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
  });
  ASSERT_TRUE(term);
  term->type(" ");
  JourneyBack(*term);
  ASSERT_TRUE(term->wait_for("Do you give her your flowers", kTimeout));
  std::string record(ACTION_RECORD_SIZE, '\0');
  std::memcpy(&record[0], "A late gift.", 12);
  record[370] = 77;  // gold +77
  WriteWholeFile(module_ + "ACTION.1", record);
  term->type("N");
  ASSERT_EQ(term->wait_exit(kTimeout), 0);
  PlayerRecord stored{};
  std::string players = ReadWholeFile(host_ + "PLAYER.DAT");
  decode_full_record(reinterpret_cast<const uint8_t*>(players.data()) + 2 * FULL_RECORD_SIZE, stored);
  EXPECT_EQ(stored.gold, 6000 + 77);
  EXPECT_FALSE(Exists(module_ + "ACTION.1"));
  EXPECT_NE(ReadWholeFile(module_ + "VOR001.LOG").find("Action applied at exit: A late gift."),
            std::string::npos);
}

namespace {

PlayerRecord StoredCaller(const std::string& players_path) {
  PlayerRecord stored{};
  std::string players = ReadWholeFile(players_path);
  if (players.size() >= 3 * FULL_RECORD_SIZE) {
    decode_full_record(reinterpret_cast<const uint8_t*>(players.data()) + 2 * FULL_RECORD_SIZE, stored);
  }
  return stored;
}

}  // namespace

// The exit race: a Kordrum caller's sender (a verb aimed at callers in the
// Kordrum) appends gold +1 about every 0.6 ms while the node hangs up.  Every
// record the sender was told was written reaches the last write of the record.
TEST_F(Board, EveryActionASenderWasToldWasWrittenIsAppliedAcrossAHangUp) {
  auto term = StartAnswered({"1", "HOST"});
  ASSERT_TRUE(term);
  // The caller is in the Kordrum too (the host form's start removed a stale one).
  WriteWholeFile(module_ + "INCHAT.1", std::string("Grim") + std::string(17, '\0'));
  const std::string counted = root_ + "/written";
  pid_t sender = fork();
  if (sender == 0) {
    // The terminal's side of the line must close with the test's, or the
    // hang-up never reaches the module.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    std::snprintf(doorpath, sizeof doorpath, "%s", module_.c_str());
    ActionRecord a{};
    SetActionLine(a.line[0], "A coin.");
    a.changes.gold = 1;
    long written = 0;
    int dropped = 0;
    for (int i = 0; i < 20000 && dropped < 200; ++i) {
      if (QueueAction(a, 1, 1)) {
        ++written;
        dropped = 0;
      } else {
        ++dropped;
      }
      usleep(600);
    }
    WriteWholeFile(counted, std::to_string(written));
    _exit(0);
  }
  usleep(300 * 1000);
  term->hangup();
  ASSERT_EQ(term->wait_exit(kTimeout), 0);
  int status = 0;
  waitpid(sender, &status, 0);
  const long written = std::atol(ReadWholeFile(counted).c_str());
  ASSERT_GT(written, 0);
  EXPECT_EQ(StoredCaller(host_ + "PLAYER.DAT").gold, 6000 + written);
  EXPECT_FALSE(Exists(module_ + "ACTION.1"));
  EXPECT_FALSE(Exists(module_ + "INCHAT.1"));
}

// Taken off the queue, then the low hit points question, then a hang-up: what
// was taken is applied all the same.  (The queue waits from before the start:
// an unread queue is kept for the next visit on the node.)
TEST_F(Board, AnActionTakenBeforeAHangUpAtTheQuickHealQuestionIsApplied) {
  auto term = StartAnswered({"1", "HOST"}, [&] {
    PlayerRecord low = Character("`2Grim`0jaw", "Walter Brenner", 6);
    low.hit_points = 3;  // below 120 / 8
    WriteWholeFile(host_ + "PLAYER.DAT", players_.substr(0, 2 * FULL_RECORD_SIZE) + Encode(low));
    std::string record(ACTION_RECORD_SIZE, '\0');
    std::memcpy(&record[0], "Gold and a blow.", 16);
    record[360] = static_cast<char>(-5);  // hit points -5
    record[361] = static_cast<char>(0xFF);
    record[370] = static_cast<char>(777 & 0xFF);  // gold +777
    record[371] = static_cast<char>(777 >> 8);
    WriteWholeFile(module_ + "ACTION.1", record);
  });
  ASSERT_TRUE(term);
  term->type(" ");
  ASSERT_TRUE(term->wait_for("Quick Heal", kTimeout)) << term->screen_text();
  term->hangup();
  ASSERT_EQ(term->wait_exit(kTimeout), 0);
  PlayerRecord stored = StoredCaller(host_ + "PLAYER.DAT");
  EXPECT_EQ(stored.gold, 6000 + 777);
  EXPECT_EQ(stored.hit_points, 3 - 5);
  EXPECT_FALSE(Exists(module_ + "ACTTEMP.1"));
  EXPECT_FALSE(Exists(module_ + "ACTION.1"));
  EXPECT_NE(ReadWholeFile(module_ + "VOR001.LOG").find("Action applied at exit: Gold and a blow."),
            std::string::npos);
}
