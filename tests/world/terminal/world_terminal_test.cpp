// The shared world through the reference terminal: callers of this module on
// several nodes of one board (the world driver), a telegram from one window to
// another, the resolver's questions, the on-line list and the low hit points
// question with the gypsy's quick healing.
#include <gtest/gtest.h>

#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/test_character.h"
#include "host/record_codec.h"
#include "world/action_record.h"
#include "world/presence_file.h"

namespace {

constexpr int kWait = 10000;

// The drivers' bare character at full health.
PlayerRecord Character(const char* name, int16_t level, int32_t gold) {
  PlayerRecord r = DriverCharacter(name);
  r.hit_points = 40;
  r.level = level;
  r.gold = gold;
  return r;
}

class WorldBoard : public BoardTest {
 protected:
  void SetUp() override {
    people_ = {Character("Grimjaw", 1, 1000), Character("Brommel", 2, 2000),
               Character("Bromwyn", 3, 3000), Character("Ann", 1, 50), Character("X", 1, 0)};
    WritePlayers();
  }

  void WritePlayers() { WriteRecords("PLAYER.DAT", people_); }

  int32_t StoredGold(int account) { return Stored("PLAYER.DAT", account).gold; }

  // A caller of another module of the family on node n.
  void Present(int n, const char* name, int16_t account) {
    uint8_t rec[PRESENCE_RECORD_SIZE];
    EncodePresence(name, "The Kordrum", account, rec);
    WriteWholeFile(file("KWO_IGMS." + std::to_string(n)), std::string(reinterpret_cast<char*>(rec), sizeof rec));
  }

  // Node `n` of the board: the world driver for record `account`, beside the
  // nodes already started.
  Terminal& Node(int n, int account, std::vector<std::string> args) {
    Terminal::Options o;
    o.argv = {WORLD_DRIVER, dir_.path(), std::to_string(n), std::to_string(account)};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.cp437_wire = true;  // the kit's default Charset: CP437 on the wire
    return StartBeside(o);
  }

  std::vector<PlayerRecord> people_;
};

TEST_F(WorldBoard, ATelegramShowsInTheOtherNodesWindowAndItsRecordIsWritten) {
  Terminal& two = Node(2, 1, {"menu"});
  ASSERT_TRUE(two.wait_for("READY", kWait));
  // The record on disk goes stale; node 2 writes its own back once the
  // telegram has been processed.
  people_[1].gold = 1;
  WritePlayers();

  Terminal& one = Node(1, 0, {"telegram"});
  ASSERT_TRUE(one.wait_for("Send a Telegram to which node", kWait));
  one.type("2\r");
  ASSERT_TRUE(one.wait_for("Telegram to Node 2. Blank line to quit.", kWait));
  one.type("Hello there, Brommel\r");
  one.type("\r");
  ASSERT_TRUE(one.wait_for("DONE", kWait));

  ASSERT_TRUE(two.wait_for("Incoming Inter-IGM Announcement", kWait));
  ASSERT_TRUE(two.wait_for("Press any key to continue", kWait));
  EXPECT_NE(two.row(11).find("Grimjaw : Hello there, Brommel"), std::string::npos) << two.screen_text();
  EXPECT_EQ(StoredGold(1), 2000);
  two.type(" ");
  two.type("q");
  EXPECT_TRUE(two.wait_for("GOLD=2000", kWait));
  EXPECT_EQ(two.wait_exit(kWait), 0);
}

TEST_F(WorldBoard, APartialNameIsOfferedNodeByNode) {
  Present(2, "Brommel", 1);
  Present(3, "Bromwyn", 2);
  Terminal& one = Node(1, 0, {"--plain", "checkinput", "brom", "1", "0"});
  ASSERT_TRUE(one.wait_for("Do you mean Brommel (Y/n) ?", kWait));
  one.type("n");
  ASSERT_TRUE(one.wait_for("Do you mean Bromwyn (Y/n) ?", kWait));
  one.type("y");
  EXPECT_TRUE(one.wait_for("RESULT=0 OPPONENT=Bromwyn NODE=3", kWait));
}

TEST_F(WorldBoard, NumbersNamesAndRecordsTheResolverRefuses) {
  Present(2, "Brommel", 1);
  struct Case {
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {{"checkinput", "3", "1", "0"},
       "3 is an Invalid Node Number!  List on-line players for valid nodes."},
      {{"checkinput", "03", "1", "0"},  // not a number: a name
       "03 is an Invalid Name!  List on-line players for valid nodes."},
      {{"checkinput", "2", "1", "0"}, "RESULT=0 OPPONENT=Brommel NODE=2"},
      {{"checkinput", "4", "0", "0"}, "RESULT=0 OPPONENT=Ann"},
      {{"checkinput", "5", "0", "0"}, "5 is an Invalid Node Number!"},  // a deleted record
      {{"checkinput", "9", "0", "0"}, "9 is an Invalid Node Number!"},  // past the end
      {{"checkinput", "ANN", "0", "0"}, "RESULT=0 OPPONENT=Ann"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--plain"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Terminal& t = Node(1, 0, args);
    EXPECT_TRUE(t.wait_for(c.shown, kWait)) << c.args[1] << "\n" << t.screen_text();
    EXPECT_TRUE(t.wait_for("END", kWait));
  }
}

TEST_F(WorldBoard, TheOnLineListShowsNodesAndTheKordrum) {
  Present(2, "Brommel", 1);
  WriteWholeFile(file("INCHAT.2"), std::string("Brommy") + std::string(15, '\0'));
  Terminal& one = Node(3, 0, {"--nodes", "3", "list"});
  ASSERT_TRUE(one.wait_for("DONE", kWait));
  const std::string screen = one.screen_text();
  EXPECT_NE(screen.find("Node   1 : Nobody"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Node   2 : Brommel at The Kordrum"), std::string::npos) << screen;
  EXPECT_NE(screen.find("(In the Kordrum as Brommy)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Node   3 : Grimjaw at Vorna's Boardinghouse of Qelvara v2.00"),
            std::string::npos) << screen;
}

TEST_F(WorldBoard, LowHitPointsOfferTheGypsysHealingBeforeTheAction) {
  Terminal& one = Node(1, 0, {"--hp", "5", "menu"});
  ASSERT_TRUE(one.wait_for("READY", kWait));
  ActionRecord a{};
  SetActionLine(a.line[0], "`Bright red`A stone hits you.\n\r");
  a.changes.gold = 7;
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(a, bytes);
  // Put in place whole: the node polls its queue and must never take over a
  // file that is still being written.
  WriteWholeFile(file("ACTION.1.new"), std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
  ASSERT_EQ(std::rename(file("ACTION.1.new").c_str(), file("ACTION.1").c_str()), 0);

  ASSERT_TRUE(one.wait_for("Do you want to Quick Heal", kWait)) << one.screen_text();
  EXPECT_NE(one.screen_text().find("(5 of  40)"), std::string::npos) << one.screen_text();
  one.type("y");
  // 35 points at level 1: 350 gold.
  ASSERT_TRUE(one.wait_for("A stone hits you.", kWait));
  ASSERT_TRUE(one.wait_for("Press any key to continue", kWait));
  one.type(" ");
  one.type("q");
  EXPECT_TRUE(one.wait_for("GOLD=657 HP=40", kWait)) << one.screen_text();
  EXPECT_NE(one.raw().find("You spent"), std::string::npos);
}

TEST_F(WorldBoard, PlainTerminalTelegramLinesAreSigned) {
  Terminal& one = Node(1, 0, {"--plain", "chatlines"});
  ASSERT_TRUE(one.wait_for(" 1 - ", kWait));
  one.type("I am the king\r");
  ASSERT_TRUE(one.wait_for(" 2 - ", kWait));
  one.type("truly\r");
  ASSERT_TRUE(one.wait_for(" 3 - ", kWait));
  one.type("\r");
  ASSERT_TRUE(one.wait_for("END", kWait));
  EXPECT_NE(one.raw().find("LINE=[~Bright Green~Grimjaw~Dark Green~ : I am the king|<]"),
            std::string::npos);
  EXPECT_NE(one.raw().find("LINE=[          truly~Dark Green~|<]"), std::string::npos);
  EXPECT_NE(one.raw().find("LINE=[]"), std::string::npos);
}

TEST_F(WorldBoard, HandlesThatAreNumbersOrSomebodysNameAreRefused) {
  Present(2, "Brommel", 1);
  WriteWholeFile(file("INCHAT.2"), std::string("Brommy") + std::string(15, '\0'));
  PlayerRecord goblin = Character("Goblin King", 4, 100);
  goblin.is_npc = 1;
  WriteRecords("NPC.DAT", {goblin});
  struct Case {
    const char* handle;
    const char* shown;
  } cases[] = {
      {"123", "You can not use handles that are numbers!"},
      {"0", "RESULT=0"},
      {"007", "RESULT=0"},
      {"12a", "RESULT=0"},
      {"grimjaw", "RESULT=0"},  // the caller's own name
      {"BROMMY", "BROMMY is already in use on node 2."},
      {"ann", "ann is already in use by a player."},
      {"goblin king", "goblin king is already in use by a Qelvaran."},
  };
  for (const Case& c : cases) {
    Terminal& t = Node(1, 0, {"--plain", "handle", c.handle});
    EXPECT_TRUE(t.wait_for(c.shown, kWait)) << c.handle << "\n" << t.screen_text();
    EXPECT_TRUE(t.wait_for("END", kWait));
  }
}

TEST_F(WorldBoard, TheOnLineListPausesAfterEighteenNodes) {
  Terminal& t = Node(1, 0, {"--nodes", "20", "list"});
  ASSERT_TRUE(t.wait_for("Press any key to continue", kWait));
  const std::string first = t.screen_text();
  EXPECT_NE(first.find("Node  18 : Nobody"), std::string::npos) << first;
  EXPECT_EQ(first.find("Node  19"), std::string::npos) << first;
  t.type(" ");
  ASSERT_TRUE(t.wait_for("DONE", kWait));
  EXPECT_NE(t.screen_text().find("List of Players On-line:"), std::string::npos);
  EXPECT_NE(t.screen_text().find("Node  20 : Nobody"), std::string::npos);
}

// The heading, then the rule on a row of its own: 79 box lines.
TEST_F(WorldBoard, TheOnLineListRuleHasARowOfItsOwn) {
  Terminal& t = Node(1, 0, {"--nodes", "3", "list"});
  ASSERT_TRUE(t.wait_for("DONE", kWait));
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\u2500";
  EXPECT_EQ(t.row(1).rfind("List of Players and NPCs On-line :", 0), 0u) << t.screen_text();
  EXPECT_EQ(t.row(1).find("\u2500"), std::string::npos) << t.screen_text();
  EXPECT_EQ(t.row(2), rule + " ") << t.screen_text();
  EXPECT_NE(t.row(3).find("Node   1 :"), std::string::npos) << t.screen_text();
}

// The module directory seen through a FUSE view (bindfs), with a writer
// appending beneath it as another machine would: the kernel's notifier sees
// nothing, so the menu must keep its cadence of looks at the queue (every
// third 50 ms poll) rather than wait for an event that never comes.
TEST_F(WorldBoard, ABlindNotifierStillDeliversWithinTheCadence) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no usable /dev/fuse here: no FUSE view to test through";
  if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed (scripts/setup-packages installs it)";
  char view_template[] = "/tmp/vornas-view-XXXXXX";
  ASSERT_NE(mkdtemp(view_template), nullptr);
  const std::string view = view_template;
  if (std::system(("bindfs " + dir_.path() + " " + view + " 2>/dev/null").c_str()) != 0) {
    rmdir(view.c_str());
    GTEST_SKIP() << "bindfs could not mount a view here (no FUSE permission)";
  }
  struct Unmount {
    std::string at;
    ~Unmount() {
      if (std::system(("fusermount -u " + at + " 2>/dev/null || umount -l " + at + " 2>/dev/null").c_str()) != 0) {
      }
      rmdir(at.c_str());
    }
  } unmount{view};
  struct statfs fs {};
  ASSERT_EQ(statfs(view.c_str(), &fs), 0);
  ASSERT_EQ(static_cast<unsigned long>(fs.f_type), 0x65735546UL) << "not a FUSE view";

  Terminal::Options o;
  o.argv = {WORLD_DRIVER, view + "/", "1", "0", "menu"};
  o.cp437_wire = true;
  Terminal& one = StartBeside(o);
  ASSERT_TRUE(one.wait_for("READY", kWait));
  std::vector<long> took;
  for (int i = 0; i < 5; ++i) {
    ActionRecord a{};
    SetActionLine(a.line[0], ("Beneath the view " + std::to_string(i)).c_str());
    a.changes.gold = 1;
    uint8_t bytes[ACTION_RECORD_SIZE];
    EncodeAction(a, bytes);
    one.clear_raw();
    WriteWholeFile(file("ACTION.1.new"), std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(std::rename(file("ACTION.1.new").c_str(), file("ACTION.1").c_str()), 0);
    ASSERT_TRUE(one.wait_for_raw("Beneath the view " + std::to_string(i), kWait)) << one.screen_text();
    took.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - sent).count()));
    ASSERT_TRUE(one.wait_for("Press any key to continue", kWait));
    one.type(" ");
    usleep(static_cast<useconds_t>(37 + 23 * i) * 1000);  // the next one lands elsewhere in the cadence
  }
  one.type("q");
  EXPECT_TRUE(one.wait_for("GOLD=1005", kWait)) << one.screen_text();
  EXPECT_EQ(one.wait_exit(kWait), 0);
  // The cadence is a look every ~150 ms; waiting for a notifier's event would
  // take about a second.  The middle delivery keeps well inside the first.
  std::sort(took.begin(), took.end());
  EXPECT_LT(took[2], 500) << "deliveries took " << took[0] << ".." << took[4] << " ms";
}

// A line longer than the announcement window is cut at its frame.
TEST_F(WorldBoard, AnAnnouncementWindowClipsItsLines) {
  Terminal& one = Node(1, 0, {"menu"});
  ASSERT_TRUE(one.wait_for("READY", kWait));
  ActionRecord a{};
  SetActionLine(a.line[0], "`Bright Green`Grimjawthegreatandterrible `Dark Green`has arrived at Vorna's "
                           "Boardinghouse of Qelvara v2.00!\n\r");
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(a, bytes);
  WriteWholeFile(file("ACTION.1.new"), std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
  ASSERT_EQ(std::rename(file("ACTION.1.new").c_str(), file("ACTION.1").c_str()), 0);
  ASSERT_TRUE(one.wait_for("Press any key to continue", kWait)) << one.screen_text();
  EXPECT_EQ(one.cell(11, 71).text, "\u2502") << one.screen_text();  // the frame, whole
  EXPECT_EQ(one.cell(11, 72).text, " ") << one.screen_text();
  EXPECT_NE(one.row(11).find("Grimjawthegreatandterrible has arrived at Vorna's Boardinghou\u2502"),
            std::string::npos) << one.row(11);
  one.type(" ");
  one.type("q");
  EXPECT_EQ(one.wait_exit(kWait), 0);
}

}  // namespace

namespace {

// Text from another node is outside text: backquotes, colour names, percent
// signs and control bytes in a name or a line garble nothing around them.
class HostileText : public WorldBoard {};

TEST_F(HostileText, NamesInTheOnLineList) {
  Present(2, "Bob`s%n\x1b[2J", 1);
  Present(3, "`red`Evil", 2);
  Terminal& one = Node(1, 0, {"--nodes", "3", "list"});
  ASSERT_TRUE(one.wait_for("DONE", kWait));
  const std::string screen = one.screen_text();
  EXPECT_NE(screen.find("Node   2 : Bob`s%n[2J at The Kordrum"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Node   3 : Evil at The Kordrum"), std::string::npos) << screen;
}

TEST_F(HostileText, LinesInATelegramWindow) {
  Terminal& one = Node(1, 0, {"menu"});
  ASSERT_TRUE(one.wait_for("READY", kWait));
  ActionRecord a{};
  SetActionLine(a.line[0], "Bob`s 100%s%n \x1b[2J\x07tail\n\r");
  SetActionLine(a.line[1], "`bright`open `red");
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(a, bytes);
  WriteWholeFile(file("ACTION.1.new"), std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
  ASSERT_EQ(std::rename(file("ACTION.1.new").c_str(), file("ACTION.1").c_str()), 0);

  ASSERT_TRUE(one.wait_for("Incoming Inter-IGM Announcement", kWait)) << one.screen_text();
  ASSERT_TRUE(one.wait_for("Press any key to continue", kWait)) << one.screen_text();
  const std::string screen = one.screen_text();
  EXPECT_NE(screen.find("Bob`s 100%s%n [2Jtail"), std::string::npos) << screen;
  EXPECT_NE(screen.find("open `red"), std::string::npos) << screen;
  // The window's frame is whole: every row of it ends in its right border.
  int framed = 0;
  for (int r = 1; r <= 25; ++r)
    if (one.row(r).find("Incoming Inter-IGM Announcement") != std::string::npos ||
        one.row(r).find("\u2502") != std::string::npos)
      ++framed;
  EXPECT_GE(framed, 3) << screen;
  one.type(" ");
  one.type("q");
  EXPECT_EQ(one.wait_exit(kWait), 0);
}

}  // namespace
