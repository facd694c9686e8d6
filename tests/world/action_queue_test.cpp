// The action queue: record bytes, saturating changes, the three delivery
// routes with and without each kind of presence, the host mail entry, the
// take-over under sixteen senders, and opponent delivery under its lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>

#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/wire.h"
#include "host/share_retry.h"
#include "world/action_queue.h"
#include "world/announce.h"
#include "world/gypsy_ledger.h"
#include "world/presence.h"
#include "world/presence_file.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

ActionRecord Action(const char* text, ActionChanges changes = {}) {
  ActionRecord a{};
  SetActionLine(a.line[0], text);
  a.changes = changes;
  return a;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(ActionRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
  ActionRecord a{};
  SetActionLine(a.line[0], "one");
  SetActionLine(a.line[2], std::string(200, 'x').c_str());  // cut to 119 and terminated
  a.changes = {-2, 3, 4, 0x01020304, -1, 70000, 5, 6, 7, 8, 9, 10, -11};
  uint8_t b[ACTION_RECORD_SIZE];
  EncodeAction(a, b);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), std::string("one\0", 4));
  EXPECT_EQ(b[240 + 118], 'x');
  EXPECT_EQ(b[240 + 119], 0);
  EXPECT_EQ(b[360], 0xFE);  // hit points -2
  EXPECT_EQ(b[361], 0xFF);
  EXPECT_EQ(b[362], 3);
  EXPECT_EQ(b[364], 4);
  EXPECT_EQ(b[366], 0x04);  // experience, 32-bit
  EXPECT_EQ(b[369], 0x01);
  EXPECT_EQ(b[370], 0xFF);  // gold -1
  EXPECT_EQ(b[373], 0xFF);
  EXPECT_EQ(b[374], 0x70);  // bank 70000 = 0x11170
  EXPECT_EQ(b[376], 0x01);
  EXPECT_EQ(b[378], 5);
  EXPECT_EQ(b[388], 10);
  EXPECT_EQ(b[390], 0xF5);  // gems -11
  ActionRecord back;
  DecodeAction(b, back);
  EXPECT_EQ(back.changes.bank, 70000);
  EXPECT_EQ(back.changes.gems, -11);
  EXPECT_STREQ(back.line[0], "one");
}

TEST(ActionRecordTest, ChangesSaturateInsteadOfWrapping) {
  PlayerRecord r{};
  r.hit_points = 32000;
  r.max_hit_points = 10;
  r.gold = INT32_MAX - 5;
  r.bank = INT32_MIN + 1;
  r.gems = -32760;
  r.charm = 7;
  ActionChanges c{};
  c.hit_points = 1000;
  c.max_hit_points = -30;
  c.gold = 100;
  c.bank = -100;
  c.gems = -100;
  ApplyChanges(r, c);
  EXPECT_EQ(r.hit_points, 32767);
  EXPECT_EQ(r.max_hit_points, -20);  // no other limit: below zero is allowed
  EXPECT_EQ(r.gold, INT32_MAX);
  EXPECT_EQ(r.bank, INT32_MIN);
  EXPECT_EQ(r.gems, -32768);
  EXPECT_EQ(r.charm, 7);
}

class DeliveryTest : public WorldTest {};

TEST_F(DeliveryTest, BroadcastReachesOnlyNodesWithTheRightPresence) {
  od_control.od_node = 2;
  Present(1, "Ann", 1);
  Present(3, "Brom", 2);
  InKordrum(3, "Brommy");
  InKordrum(4, "Nobody4");  // in the Kordrum without the family's presence file
  Present(2, "Grimjaw", 0);

  IGMAction({.line1 = "to the family", .route = ActionRoute::EveryNode});
  EXPECT_EQ(Queue(1).size(), 1u);
  EXPECT_EQ(Queue(2).size(), 0u);  // not to the own node
  EXPECT_EQ(Queue(3).size(), 1u);
  EXPECT_FALSE(Exists(NodeFile("ACTION.", 4)));

  IGMAction({.line1 = "to the Kordrum", .route = ActionRoute::EveryNode, .kordrum_only = true});
  EXPECT_EQ(Queue(1).size(), 1u);
  EXPECT_EQ(Queue(3).size(), 2u);
  ASSERT_EQ(Queue(4).size(), 1u);
  EXPECT_STREQ(Queue(4)[0].line[0], "to the Kordrum");

  IGMAction({.line1 = "with myself", .route = ActionRoute::EveryNode, .include_self = true});
  EXPECT_EQ(Queue(2).size(), 1u);

  // An explicit target equal to the own node is delivered to the own queue.
  IGMAction({.line1 = "to me", .route = ActionRoute::Node, .target = 2});
  EXPECT_EQ(Queue(2).size(), 2u);
  // A target without the presence named by chat_only gets nothing.
  IGMAction({.line1 = "to 1 in the Kordrum", .route = ActionRoute::Node, .target = 1, .kordrum_only = true});
  EXPECT_EQ(Queue(1).size(), 2u);  // the family broadcast above, nothing more
}

TEST_F(DeliveryTest, AKilledModuleProcessLeavesNobodyBehind) {
  const std::string path = NodeFile("KWO_IGMS.", 3);
  LiveCaller caller(path, "Brom", 2);
  PresenceEntry entry;
  ASSERT_TRUE(ReadPresence(3, &entry));
  EXPECT_STREQ(entry.name, "Brom");
  EXPECT_EQ(entry.account, 2);
  EXPECT_TRUE(QueueAction(Action("while alive"), 3, 0));

  caller.Kill();  // no exit sequence: the file stays
  ASSERT_TRUE(Exists(path));
  EXPECT_FALSE(ReadPresence(3));
  EXPECT_FALSE(QueueAction(Action("to a ghost"), 3, 0));
  EXPECT_EQ(Queue(3).size(), 1u);
  EXPECT_TRUE(Exists(path));  // a reader removes nothing

  // Another module's presence file keeps the plain rule.
  Present(3, "Brom", 2, "Some Other Place");
  EXPECT_TRUE(ReadPresence(3));
  // A file shorter than its record is nobody.
  WriteFile(path, std::vector<uint8_t>(40, 'a'));
  EXPECT_FALSE(ReadPresence(3));
}

// A broadcast keeps the queues it wrote locked until its last append: on a
// board with more nodes than the process may hold files open, it lets them go
// in batches, reaches every caller all the same and keeps no descriptor.
TEST_F(DeliveryTest, ABroadcastBeyondTheOpenFileLimitReachesEveryoneAndKeepsNoFile) {
  constexpr int kNodes = 150;
  EditSettings().nodes = kNodes;
  od_control.od_node = 1;
  for (int n = 2; n <= kNodes; ++n) Present(n, "Caller", static_cast<int16_t>(n));
  auto open_files = [] {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd) count += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    return count;
  };
  const pid_t child = fork();
  if (child == 0) {
    const rlimit low{100, 100};  // cannot be raised: the broadcast must batch
    if (setrlimit(RLIMIT_NOFILE, &low) != 0) _exit(3);
    const int before = open_files();
    const int reached = BroadcastAction(Action("to all"), 0, 0);
    if (reached != kNodes - 1) _exit(4);
    // The last batches may still be closing on their own thread.
    for (int i = 0; i < 200 && open_files() != before; ++i) usleep(10 * 1000);
    _exit(open_files() == before ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no limit set, 4: not everyone reached, 5: files kept";
  for (int n = 2; n <= kNodes; ++n) ASSERT_EQ(Queue(n).size(), 1u) << "node " << n;
}

TEST_F(DeliveryTest, ASenderThatFindsTheCallerGoneRemovesTheQueueItMade) {
  EXPECT_FALSE(QueueAction(Action("nobody"), 3, 0));
  EXPECT_FALSE(Exists(NodeFile("ACTION.", 3)));
  // The presence check is made again under the lock: a caller who leaves
  // between the first look and the append gets nothing, and a queue another
  // sender filled stays.
  Present(3, "Brom", 2);
  ASSERT_TRUE(QueueAction(Action("first"), 3, 0));
  std::remove(NodeFile("KWO_IGMS.", 3).c_str());
  EXPECT_FALSE(QueueAction(Action("second"), 3, 0));
  EXPECT_EQ(Queue(3).size(), 1u);
}

TEST_F(DeliveryTest, PresenceFileIsWholeAndHeldUntilReleased) {
  const std::string path = NodeFile("KWO_IGMS.", 1);
  WriteFile(path, std::vector<uint8_t>(200, 'x'));
  ASSERT_EQ(WritePresenceFile(path.c_str(), "Grimjaw", PROGRAM_NAME, 0), 0);
  uint8_t expected[PRESENCE_RECORD_SIZE];
  EncodePresence("Grimjaw", PROGRAM_NAME, 0, expected);
  EXPECT_EQ(Bytes(ReadFile(path)), std::string(reinterpret_cast<char*>(expected), sizeof expected));
  EXPECT_TRUE(PresenceHeldLive(path.c_str(), PROGRAM_NAME));
  EXPECT_FALSE(Exists(path + ".tmp"));
  ReleasePresenceFile();
  EXPECT_FALSE(Exists(path));
}

const std::string kMailRule =
    "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";

TEST(MailEntryTest, GoldOnlyEntryIsExactlyFourLines) {
  MailLetter m;
  m.line[0] = "`2Grimjaw robbed you.\n";
  m.changes.gold = -150;
  EXPECT_EQ(MailEntry(m), kMailRule + "`2Grimjaw robbed you.\r\n`G-150\r\n" + kMailRule);
}

TEST(MailEntryTest, CodesInOrderHitPointsOnTheSemicolonLineAndNoGemsNorMaximum) {
  MailLetter m;
  m.line[0] = "one\n";
  m.line[2] = "three\n";
  m.changes = {-7, -30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99};
  EXPECT_EQ(MailEntry(m), kMailRule + "one\r\nthree\r\n`;-7\r\n`}1\r\n`E2\r\n`G3\r\n`b4\r\n`{5\r\n`K6\r\n"
                                      "`M7\r\n`D8\r\n`,9\r\n`:10\r\n" + kMailRule);
  const ActionChanges carried = MailCarries(m.changes);
  EXPECT_EQ(carried.gems, 0);
  EXPECT_EQ(carried.max_hit_points, 0);
  EXPECT_EQ(carried.hit_points, -7);
}

// Each "\n" of a line ends a line of mail, blank ones included; a line that
// ends without one still ends its mail line.  Lines are not cut to the 120
// bytes of a queue record.
TEST(MailEntryTest, EveryPieceOfALineIsAMailLineOfItsOwn) {
  const std::string banner = "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=- `@Demon Attack!`0 -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2";
  MailLetter m;
  m.line[0] = banner + "\n`0Grimjaw`2 paid `9Minerva`2 to unleash a demon upon you!\n";
  m.line[1] = "`03`2 of your children were assasinated";
  m.line[2] = "\n\n";
  EXPECT_EQ(MailEntry(m), kMailRule + banner + "\r\n`0Grimjaw`2 paid `9Minerva`2 to unleash a demon upon you!\r\n" +
                              "`03`2 of your children were assasinated\r\n\r\n\r\n" + kMailRule);
}

TEST(MailEntryTest, NamesLoseColourCodesAndControlBytes) {
  char out[21];
  MailSafeName("`2Ev`Gil\r\n`;5 \x1b\x07\x7f" "Bob`", out, sizeof out);
  EXPECT_STREQ(out, "Evil5 Bob");
}

TEST_F(DeliveryTest, MailIsAppendedToTheCharactersMailFile) {
  WriteFile(host_path("MAIL1.DAT"), std::vector<uint8_t>{'o', 'l', 'd', '\r', '\n'});
  ActionChanges mailed{};
  mailed.gold = 25;
  mailed.gems = 3;
  EXPECT_TRUE(IGMAction({.line1 = "A demon visits.\n", .line2 = "", .line3 = "", .changes = mailed,
                         .route = ActionRoute::Mail, .target = 1}));
  MailLetter m;
  m.line[0] = "A demon visits.\n";
  m.changes.gold = 25;
  EXPECT_EQ(Bytes(ReadFile(host_path("MAIL1.DAT"))), "old\r\n" + MailEntry(m));
}

TEST_F(DeliveryTest, TakeOverAppliesWholeRecordsOnlyAndLogsATornTail) {
  Present(1, "Grimjaw", 0);
  ActionChanges c{};
  c.gold = 10;
  c.hit_points = -3;
  ASSERT_TRUE(QueueAction(Action("one", c), 1, 0));
  ASSERT_TRUE(QueueAction(Action("two", c), 1, 0));
  std::vector<uint8_t> bytes = ReadFile(NodeFile("ACTION.", 1));
  bytes.resize(bytes.size() + 100, 'z');
  WriteFile(NodeFile("ACTION.", 1), bytes);
  WriteFile(NodeFile("ACTTEMP.", 1), {'s', 't', 'a', 'l', 'e'});

  const int32_t gold = player.gold;
  const int16_t hp = player.hit_points;
  ProcessIGMAction(1);
  EXPECT_EQ(player.gold, gold + 20);
  EXPECT_EQ(player.hit_points, hp - 6);
  EXPECT_FALSE(Exists(NodeFile("ACTION.", 1)));
  EXPECT_FALSE(Exists(NodeFile("ACTTEMP.", 1)));
  const std::string shown = TakeOutput();
  EXPECT_LT(shown.find("one"), shown.find("two"));
  EXPECT_NE(LogText().find("partial record of 100 bytes"), std::string::npos);
  PlayerRecord stored{};
  ASSERT_EQ(GetPlayerInfo(stored, 0, 0), 0);
  EXPECT_EQ(stored.gold, gold + 20);  // written once the batch is applied
}

TEST_F(DeliveryTest, ActionsLeftAtExitAreLoggedAsTheCallerWouldReadThem) {
  Present(1, "Grimjaw", 0);
  ActionChanges c{};
  c.gold = 7;
  ASSERT_TRUE(QueueAction(Action("`Bright Green`Kestrel`green` hit you\x1b[2J for ``7``.\n", c), 1, 0));
  const int32_t gold = player.gold;
  DrainActionsAtExit();
  EXPECT_EQ(player.gold, gold + 7);
  const std::string log = LogText();
  EXPECT_NE(log.find("Action applied at exit: Kestrel hit you[2J for `7`."), std::string::npos)
      << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

// A sender's process that holds the exclusive lock on `path` (after writing
// `bytes` to it) for `hold_ms`, then lets go.  Returns once the lock is held.
static pid_t HoldLocked(const std::string& path, const std::string& bytes, int hold_ms) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    struct flock fl{};
    fl.l_type = F_WRLCK;
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &fl) != 0) _exit(1);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) _exit(1);
    char c = 'r';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    usleep(static_cast<useconds_t>(hold_ms) * 1000);
    _exit(0);
  }
  char c;
  if (read(ready[0], &c, 1) != 1) return -1;
  close(ready[0]);
  close(ready[1]);
  return pid;
}

static std::string Encoded(const ActionRecord& a) {
  uint8_t b[ACTION_RECORD_SIZE];
  EncodeAction(a, b);
  return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// At exit no sender may find the node: the Kordrum's presence goes with the
// family's, before the last look at the queue.
TEST_F(DeliveryTest, TheExitDrainLeavesNoPresenceForSendersToFind) {
  const std::string own = NodeFile("KWO_IGMS.", 1);
  ASSERT_EQ(WritePresenceFile(own.c_str(), "Grimjaw", PROGRAM_NAME, 0), 0);
  InKordrum(1, "Grim");
  ActionChanges c{};
  c.gold = 5;
  ASSERT_TRUE(QueueAction(Action("before", c), 1, 1));
  const int32_t gold = player.gold;
  DrainActionsAtExit();
  EXPECT_EQ(player.gold, gold + 5);
  EXPECT_FALSE(Exists(own));
  EXPECT_FALSE(Exists(NodeFile("INCHAT.", 1)));
  // Through either presence, a sender is now told nothing was written, and
  // leaves no queue behind.
  EXPECT_FALSE(QueueAction(Action("after", c), 1, 1));
  EXPECT_FALSE(QueueAction(Action("after", c), 1, 0));
  EXPECT_FALSE(Exists(NodeFile("ACTION.", 1)));
}

// A sender that holds the queue at exit: for a while, the drain waits for
// him; past the exit's wait, the queue stays (logged) for the next visit.
TEST_F(DeliveryTest, AQueueHeldAtExitIsNeitherLostNorUnlinked) {
  struct Case {
    const char* name;
    int hold_ms;
    bool applied;
  } cases[] = {{"held 1.5 s", 1500, true}, {"held past the wait", -1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Present(1, "Grimjaw", 0);
    ActionChanges c{};
    c.gold = 3;
    const std::string queue = NodeFile("ACTION.", 1);
    std::remove(queue.c_str());
    // A holder past the wait keeps the lock until the drain has given up,
    // however long a loaded machine makes the drain's looks.
    const int hold_ms = k.hold_ms < 0 ? 10 * 60 * 1000 : k.hold_ms;
    pid_t holder = HoldLocked(queue, Encoded(Action("one", c)) + Encoded(Action("two", c)) +
                                         Encoded(Action("three", c)), hold_ms);
    ASSERT_GT(holder, 0);
    const int32_t gold = player.gold;
    DrainActionsAtExit();
    if (k.hold_ms < 0) kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    if (k.hold_ms >= 0) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    if (k.applied) {
      EXPECT_EQ(player.gold, gold + 9);
      EXPECT_FALSE(Exists(queue));
    } else {
      EXPECT_EQ(player.gold, gold);
      ASSERT_TRUE(Exists(queue));
      EXPECT_EQ(ReadFile(queue).size(), 3 * ACTION_RECORD_SIZE);
      EXPECT_NE(LogText().find("held by a sender at exit: left for the next visit"), std::string::npos);
    }
  }
}

// A queue or chat file another process holds past the retry budget: the
// sender is told as the shared open tells, and nothing counts as delivered.
TEST_F(DeliveryTest, ADeliveryThatCannotGetItsFileSaysAccessDenied) {
  set_share_pause([](int) {});
  Present(2, "Brom", 1);
  InKordrum(2, "Brommy");
  const std::string queue = NodeFile("ACTION.", 2);
  const std::string chat = NodeFile("CHAT.", 2);
  pid_t holders[] = {HoldLocked(queue, "", 30000), HoldLocked(chat, "", 30000)};
  TakeOutput();
  EXPECT_FALSE(QueueAction(Action("blocked"), 2, 0));
  const std::string queue_said = TakeOutput();
  EXPECT_EQ(Announce("chat", "", "", 2, 0), 0);
  const std::string chat_said = TakeOutput();
  for (pid_t h : holders) {
    kill(h, SIGKILL);
    waitpid(h, nullptr, 0);
  }
  set_share_pause(nullptr);
  EXPECT_NE(queue_said.find("GOPEN: ACCESS DENIED"), std::string::npos) << queue_said;
  EXPECT_NE(chat_said.find("GOPEN: ACCESS DENIED"), std::string::npos) << chat_said;
  EXPECT_NE(LogText().find("ERROR Opening: " + queue), std::string::npos);
  EXPECT_NE(LogText().find("ERROR Opening: " + chat), std::string::npos);
  EXPECT_TRUE(ReadFile(queue).empty());
}

TEST_F(DeliveryTest, ASenderHoldingTheLockMidRecordDelaysButDoesNotTear) {
  Present(1, "Grimjaw", 0);
  const std::string path = NodeFile("ACTION.", 1);
  uint8_t record[ACTION_RECORD_SIZE];
  EncodeAction(Action("slow sender"), record);
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    struct flock fl{};
    fl.l_type = F_WRLCK;
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &fl) != 0) _exit(1);
    if (write(fd, record, 200) != 200) _exit(1);
    char c = 'r';
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
    if (write(fd, record + 200, sizeof record - 200) != static_cast<ssize_t>(sizeof record - 200)) _exit(1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_FALSE(TakeOverQueue(false).taken);  // the failed rename of old
  EXPECT_TRUE(Exists(path));
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  TakenQueue q = TakeOverQueue(false);
  ASSERT_TRUE(q.taken);
  ASSERT_EQ(q.records.size(), 1u);
  EXPECT_STREQ(q.records[0].line[0], "slow sender");
  EXPECT_EQ(q.torn_bytes, 0u);
}

TEST_F(DeliveryTest, SixteenSendersIntoANodeThatKeepsTakingItsQueueOver) {
  constexpr int kSenders = 16;
  constexpr int kEach = 200;
  const std::string presence = NodeFile("KWO_IGMS.", 1);
  ASSERT_EQ(WritePresenceFile(presence.c_str(), "Grimjaw", PROGRAM_NAME, 0), 0);
  std::vector<pid_t> pids;
  for (int s = 0; s < kSenders; ++s) {
    pid_t pid = fork();
    if (pid == 0) {
      int failed = 0;
      for (int i = 0; i < kEach; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "%d %d", s, i);
        ActionChanges c{};
        c.gold = 1;
        if (!QueueAction(Action(text, c), 1, 0)) ++failed;
      }
      _exit(failed == 0 ? 0 : 1);
    }
    pids.push_back(pid);
  }
  std::map<int, int> next;  // sender -> next sequence number expected
  int applied = 0, duplicates_or_gaps = 0;
  auto take = [&]() {
    TakenQueue q = TakeOverQueue(false);
    EXPECT_EQ(q.torn_bytes, 0u);
    for (const ActionRecord& a : q.records) {
      int s = -1, i = -1;
      std::sscanf(a.line[0], "%d %d", &s, &i);
      if (next[s] != i) ++duplicates_or_gaps;
      next[s] = i + 1;
      ++applied;
    }
  };
  int alive = kSenders;
  while (alive > 0) {
    take();
    int status = 0;
    pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      --alive;
      EXPECT_EQ(WEXITSTATUS(status), 0) << "a sender gave up";
    }
  }
  take();
  take();
  EXPECT_EQ(applied, kSenders * kEach);
  EXPECT_EQ(duplicates_or_gaps, 0);
  for (int s = 0; s < kSenders; ++s) EXPECT_EQ(next[s], kEach) << "sender " << s;
}

class OpponentTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      PlayerRecord r = MakeCharacter(i == 0 ? "Orc" : "Troll", "NPC", 10 + i);
      r.is_npc = 1;
      r.hit_points = 20;
      r.gold = 500;
      r.bank = 300;
      r.gems = 4;
      r.experience = 1000;
      npcs.push_back(r);
    }
    WriteHostFile(module_path("NPC.DAT"), npcs);
    ASSERT_EQ(GetPlayerInfo(opponent, 1, 1), 0);
  }
  PlayerRecord Stored(int account) {
    PlayerRecord r{};
    EXPECT_EQ(GetPlayerInfo(r, static_cast<int16_t>(account), 1), 0);
    return r;
  }
  std::vector<PlayerRecord> npcs;
};

TEST_F(OpponentTest, AKillUsesTheRecordAsStoredNowAndPaysTheCaller) {
  // Another node took some of its gold since we read it.
  npcs[1].gold = 200;
  WriteHostFile(module_path("NPC.DAT"), npcs);
  const int32_t gold = player.gold;
  ActionChanges c{};
  c.hit_points = -25;
  EXPECT_TRUE(IGMAction({.changes = c, .route = ActionRoute::Opponent}));
  PlayerRecord troll = Stored(1);
  EXPECT_EQ(troll.dead, 5);
  EXPECT_EQ(troll.on_now, 0);
  EXPECT_EQ(troll.gold, 0);
  EXPECT_EQ(troll.bank, 0);
  EXPECT_EQ(troll.gems, 0);
  EXPECT_EQ(player.gold, gold + 200);
  int32_t ledger_gold;
  int16_t gems;
  ReadGypsyLedger(&ledger_gold, &gems);
  EXPECT_EQ(ledger_gold, 300);  // its bank
  EXPECT_NE(TakeOutput().find("You have killed Troll, gaining 200 gold"), std::string::npos);
  EXPECT_EQ(Stored(0).gold, 500);  // the other record is untouched

  // Dead already: nobody kills it twice, nobody is paid twice, and the
  // sender hears that nothing was delivered.
  const int32_t after = player.gold;
  const std::vector<uint8_t> stored = ReadFile(module_path("NPC.DAT"));
  EXPECT_FALSE(IGMAction({.changes = c, .route = ActionRoute::Opponent}));
  ActionRecord again{};
  again.changes.charm = -3;
  EXPECT_FALSE(OpponentAction(again));
  EXPECT_EQ(ReadFile(module_path("NPC.DAT")), stored);
  EXPECT_EQ(player.gold, after);
  EXPECT_EQ(TakeOutput().find("You have killed"), std::string::npos);
}

TEST_F(OpponentTest, APlayerOpponentIsNeverWritten) {
  const std::vector<uint8_t> before = ReadFile(module_path("NPC.DAT"));
  const std::vector<uint8_t> players = ReadFile(host_path("PLAYER.DAT"));
  ASSERT_EQ(GetPlayerInfo(opponent, 1, 0), 0);  // Ann, a player
  ActionChanges blow{};
  blow.hit_points = -500;
  EXPECT_FALSE(IGMAction({.changes = blow, .route = ActionRoute::Opponent}));
  EXPECT_FALSE(OpponentAction(ActionRecord{}));
  EXPECT_EQ(ReadFile(module_path("NPC.DAT")), before);
  EXPECT_EQ(ReadFile(host_path("PLAYER.DAT")), players);
}

// A queue holding only part of a record brings no action: no low hit points
// question either, though the tail is taken and logged.
TEST_F(DeliveryTest, ATornTailAloneAsksNoQuestion) {
  Present(1, "Grimjaw", 0);
  player.hit_points = 1;
  player.max_hit_points = 100;
  WriteFile(NodeFile("ACTION.", 1), std::vector<uint8_t>(100, 'z'));
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  wire_use_fds(keys[0], 1);  // an answer is there, should the question come
  ASSERT_EQ(write(keys[1], "n", 1), 1);
  ProcessIGMAction(1);
  wire_use_fds(0, 1);
  close(keys[0]);
  close(keys[1]);
  EXPECT_EQ(TakeOutput().find("hit points are low"), std::string::npos);
  EXPECT_FALSE(Exists(NodeFile("ACTION.", 1)));
  EXPECT_NE(LogText().find("partial record of 100 bytes"), std::string::npos);
}

TEST_F(DeliveryTest, TheLowHitPointsTestNeverDividesByZeroOrLess) {
  // (The question itself is asked in the terminal tests.)
  Present(1, "Grimjaw", 0);
  for (int16_t level : {-2, -3, -100}) {
    player.level = level;
    player.hit_points = -50;
    player.max_hit_points = 30;
    ASSERT_TRUE(QueueAction(Action("a nudge"), 1, 0));
    ProcessIGMAction(1);
    EXPECT_FALSE(Exists(NodeFile("ACTION.", 1)));
    EXPECT_EQ(TakeOutput().find("hit points are low"), std::string::npos) << level;
  }
}
