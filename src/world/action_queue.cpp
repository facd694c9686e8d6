// Delivering actions (to node queues, host mail, the opponent record) and the
// receiving end that takes the own queue over and applies it to the caller.
#include "world/action_queue.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/host_log.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/record_files.h"
#include "host/report.h"
#include "host/io_seam.h"
#include "host/share_lock.h"
#include "host/share.h"
#include "kit/colour.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/gypsy_ledger.h"
#include "world/locked_append.h"
#include "world/node_files.h"
#include "world/presence.h"
#include "world/presence_file.h"

namespace {

QuickHealHook quick_heal = nullptr;

// Records taken off the queue and not yet applied: the low hit points
// question comes between the take-over and the applying, and a hang-up there
// ends the visit through the exit, which applies these.
std::vector<ActionRecord> in_hand;

bool Graphics() { return od_control.user_ansi || od_control.user_avatar || od_control.user_rip; }

ActionRecord MakeAction(const char* l1, const char* l2, const char* l3, const ActionChanges& c) {
  ActionRecord a;
  SetActionLine(a.line[0], l1);
  SetActionLine(a.line[1], l2);
  SetActionLine(a.line[2], l3);
  a.changes = c;
  return a;
}

// A line from another node, at the cursor: colours switch, control bytes go;
// a line that ended in a line end ends one here too.
void PrintOutsideLine(const char* line) {
  od_print_text(line);
  if (std::strpbrk(line, "\r\n") != nullptr) od_printf("\n\r");
}

}  // namespace

namespace {

// What the take-over reads at a time, and the largest queue it takes at all.
// A sender writes one record per deed of a caller; even every node sending
// for hours between two menu passes stays far below this, so a larger file
// is no queue but a fault, and it is set aside for the sysop, unread.
constexpr size_t kQueueBatchRecords = 64;
constexpr size_t kQueueMaxRecords = 4096;
constexpr off_t kQueueMaxBytes = static_cast<off_t>(kQueueMaxRecords * ACTION_RECORD_SIZE);

// Reads `size` bytes of the locked queue in batches; false when a read
// failed (then nothing is taken).
bool ReadQueue(int fd, off_t size, std::string& bytes) {
  bytes.clear();
  bytes.reserve(static_cast<size_t>(size));
  std::vector<char> batch(kQueueBatchRecords * ACTION_RECORD_SIZE);
  off_t at = 0;
  while (at < size) {
    const size_t want = static_cast<size_t>(std::min<off_t>(size - at, batch.size()));
    ssize_t n = io_pread(fd, batch.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // cut short by someone outside the protocol
    bytes.append(batch.data(), static_cast<size_t>(n));
    at += n;
  }
  return true;
}

// Renames a queue too large to be one aside as ACTBIG.n (replacing an older
// one) and logs it.
void SetQueueAside(const char* path, off_t size) {
  char aside[NODE_PATH_MAX];
  if (!NodeFilePath(aside, "ACTBIG.", OwnNode())) return;
  if (io_rename(path, aside) != 0) return;
  host_log("Action queue %s of %lld bytes is no queue: set aside as %s, not shown", path,
           static_cast<long long>(size), aside);
}

}  // namespace

TakenQueue TakeOverQueue(bool wait) {
  TakenQueue q;
  char path[NODE_PATH_MAX], temp[NODE_PATH_MAX];
  const int own = OwnNode();
  if (!NodeFilePath(path, "ACTION.", own) || !NodeFilePath(temp, "ACTTEMP.", own)) return q;
  // An empty queue (the one the own node keeps for its watch) is left alone
  // without opening it: opening it to write would wake that watch again.
  if (!ActionQueueWaiting()) return q;
  if (file_exists(temp)) unlink(temp);  // left by a visit that crashed while reading

  // A sender holds the lock for one write; the kernel may tell us of his
  // close a moment before it lets the lock go.  So a few quick looks before
  // leaving the queue for a later pass.  At exit there is no later pass: the
  // wait is longer (a sender may be slow over a network share), but bounded.
  constexpr int kQuickLooks = 5;
  // At exit: looks 10 ms apart, with the schedule's pause every tenth, for
  // about kExitWaitMs in all.
  constexpr int kExitLooks = kExitWaitMs / (9 * 10 + 50) * 10;
  int fd = -1;
  struct stat held;
  for (ShareRetry retry(wait ? kExitLooks : kQuickLooks, wait ? 10 : 1); retry.Next();) {
    fd = io_open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return q;
    if (!IsRegularFile(fd)) {
      LogRefusedFile(path, errno);
      close(fd);
      return q;
    }
    const LockStep step = LockAndCheck(fd, path, F_WRLCK, PathRule::kNoFollow);
    if (step == LockStep::kHeld && fstat(fd, &held) == 0) {
      if (held.st_size == 0) {
        // A sender has just made it and not yet written: leave it to him (we
        // would only make him start a fresh file) and look again later.
        close(fd);
        return q;
      }
      break;
    }
    // A sender holds it, or it was replaced: look again at what the path names.
    close(fd);
    fd = -1;
    if (step == LockStep::kError) return q;
  }
  if (fd < 0) {
    q.held = file_exists(path);
    return q;
  }
  if (held.st_size > kQueueMaxBytes) {
    SetQueueAside(path, held.st_size);
    close(fd);
    return q;
  }
  // Read under the lock, before the rename: a failed read leaves the queue
  // where it was; whatever a sender appended before we got the lock is in it,
  // and nobody appends to it while we hold it.
  std::string bytes;
  if (!ReadQueue(fd, held.st_size, bytes)) {
    close(fd);
    return q;
  }
  assert(StillNamed(fd, path, PathRule::kNoFollow));  // renamed under the lock only
  if (io_rename(path, temp) != 0) {
    close(fd);
    return q;
  }
  close(fd);
  q.taken = true;
  size_t whole = bytes.size() / ACTION_RECORD_SIZE;
  q.torn_bytes = bytes.size() % ACTION_RECORD_SIZE;
  q.records.resize(whole);
  for (size_t i = 0; i < whole; ++i) {
    DecodeAction(reinterpret_cast<const uint8_t*>(bytes.data()) + i * ACTION_RECORD_SIZE,
                 q.records[i]);
  }
  return q;
}

namespace {

void LogTornTail(size_t bytes) {
  if (bytes == 0) return;
  char text[120];
  std::snprintf(text, sizeof text, "Action queue: a partial record of %zu bytes was ignored", bytes);
  od_log_write(text);
}

void LowHitPointsQuestion(int16_t style) {
  const int divisor = player.level + 2;
  if (divisor <= 0 || player.hit_points >= player.max_hit_points / divisor) return;
  static const char kWarningLine[] =
      "`Bright Red flashing`Warning!`Dark Green` Incoming action and your hit points are low. "
      "(`Bright green`%d `dark green`of `Bright green` %d`dark green`)\n\r";
  static const char kQuestion[] =
      "`Dark Green`Do you want to Quick Heal (`Bright Green`Y`dark green`/`bright green`n"
      "`dark green`)? : ";
  char answer;
  if (style == 1) {
    od_printf(kWarningLine, player.hit_points, player.max_hit_points);
    od_print_own(kQuestion);
    answer = od_get_answer("YN\r");
    od_printf("`Bright Green`%c\n\r", answer);
  } else if (Graphics()) {
    void* window = od_window_create(9, 10, 71, 14, "Warning", D_GREEN, L_GREEN, D_GREEN, 0);
    od_set_cursor(11, 10);
    od_printf("`Bright Red flashing`Warning!`Dark Green` Incoming action and your hit points are "
              "low. \n\r");
    od_set_cursor(12, 10);
    od_printf("(`Bright green`%d `dark green`of `Bright green` %d`dark green`)\n\r", player.hit_points,
              player.max_hit_points);
    od_set_cursor(13, 10);
    od_print_own(kQuestion);
    answer = od_get_answer("YN\r");
    od_printf("`Bright Green`%c\n\r", answer);
    if (window != nullptr) od_window_remove(window);
  } else {
    // A buffer of its own: this prompt may open while a caller holds `screen`.
    unsigned char saved[OD_SCREEN_BUFFER_SIZE];
    od_save_screen(saved);
    g_clr_scr();
    od_printf(kWarningLine, player.hit_points, player.max_hit_points);
    od_print_own(kQuestion);
    answer = od_get_answer("YN\r");
    od_printf("`Bright Green`%c\n\r", answer);
    if (answer != 'N' && quick_heal != nullptr) quick_heal(0);
    od_restore_screen(saved);
    return;
  }
  if (answer != 'N' && quick_heal != nullptr) quick_heal(0);
}

void ShowAction(const ActionRecord& a, int16_t style) {
  if (style == 1) {
    for (const auto& line : a.line) PrintOutsideLine(line);
    return;
  }
  if (Graphics()) {
    void* window = od_window_create(9, 10, 71, 14, "Incoming Inter-IGM Announcement", D_GREEN,
                                    L_GREEN, D_GREEN, 0);
    // Columns 10 to 70 lie inside the frame: a line from another node is cut
    // there, colour names and dropped control bytes not counted.
    constexpr int kInside = 70 - 10 + 1;
    for (int l = 0; l < 3; ++l) {
      od_set_cursor(11 + l, 10);
      od_printf("%.*s", kInside, a.line[l]);
    }
    od_set_cursor(14, 26);
    od_printf("`dark green`< `bright green`Press any key to continue`dark green` >");
    od_get_key(true);
    if (window != nullptr) od_window_remove(window);
    return;
  }
  // A buffer of its own: an action arrives while a menu waits, perhaps under
  // the on-line list whose caller still holds `screen`.
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  g_clr_scr();
  od_printf("`Bright green`INCOMING INTER-IGM ACTION!\n\r\n\r");
  for (const auto& line : a.line) PrintOutsideLine(line);
  Pause();
  od_restore_screen(saved);
}

// Removes the own ACTION.n when it is empty under its lock: the file the
// node kept for its watch.  A queue with anything in it, or held by a
// sender, stays for the next visit.
void RemoveEmptyQueue() {
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "ACTION.", OwnNode())) return;
  const int fd = io_open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (IsRegularFile(fd) && LockAndCheck(fd, path, F_WRLCK, PathRule::kNoFollow) == LockStep::kHeld &&
      fstat(fd, &st) == 0 && st.st_size == 0) {
    assert(StillNamed(fd, path, PathRule::kNoFollow));  // removed under the lock only
    unlink(path);
  }
  close(fd);
}

void RemoveTemp() {
  char temp[NODE_PATH_MAX];
  if (NodeFilePath(temp, "ACTTEMP.", OwnNode())) unlink(temp);
}

}  // namespace

void SetQuickHealHook(QuickHealHook hook) { quick_heal = hook; }

bool ActionQueueWaiting() {
  char path[NODE_PATH_MAX];
  struct stat st;
  if (!NodeFilePath(path, "ACTION.", OwnNode()) || lstat(path, &st) != 0) return false;
  return !(S_ISREG(st.st_mode) && st.st_size == 0);
}

namespace {

// Appends `action` to node `node_number`'s queue if its caller is there (the
// family's presence, or the Kordrum's with `chat_only`); with `held`, the
// written queue stays locked (AppendLockedHeld).
bool QueueOne(const ActionRecord& action, int node_number, int16_t chat_only, int* held) {
  // Asked before a missing queue is made and again under the lock, not
  // before: a broadcast to a large board then reads each presence once.
  auto present = [node_number, chat_only]() {
    return chat_only ? ReadChatHandle(node_number) : ReadPresence(node_number);
  };
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "ACTION.", node_number)) return false;
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(action, bytes);
  AppendResult r = AppendLockedHeld(path, bytes, sizeof bytes, present, held);
  ReportAppendFailure(r, path);
  return r == AppendResult::Written;
}

// How many written queues a broadcast may hold at once: the descriptors the
// process may open, less a margin for everything else (the limit is raised
// to its ceiling first, once, when a board has more nodes than it allows).
size_t QueuesHeldAtOnce(int nodes) {
  constexpr rlim_t kMargin = 64;
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1;
  const rlim_t wanted = static_cast<rlim_t>(nodes) + kMargin;
  if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < wanted) {
    rlimit raised = files;
    raised.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
  }
  if (files.rlim_cur == RLIM_INFINITY) return static_cast<size_t>(nodes);
  return files.rlim_cur > kMargin ? static_cast<size_t>(files.rlim_cur - kMargin) : 1;
}

// Closes the queues a broadcast held, which lets their locks go and wakes
// each receiver's watch.  Waking a thousand processes costs the closer far
// more than the appends did, so the last batch, when large, is closed by a
// short-lived thread of its own while the caller's node goes on: every record
// is already written, and only the wake-ups are left.  The thread touches
// nothing but these descriptors, which nobody else uses any more.  A batch
// let go because the open-file limit is near (`last` false) is closed here
// and now: the appends that follow need those descriptors back.
std::atomic<int> closers{0};  // closing threads still at work

void LetGo(std::vector<int>& held, bool last) {
  constexpr size_t kClosedInPlace = 16;
  if (last && held.size() > kClosedInPlace) {
    ++closers;
    try {
      std::thread([fds = std::move(held)] {
        for (int fd : fds) close(fd);
        --closers;
      }).detach();
      held.clear();
      return;
    } catch (const std::system_error&) {
      --closers;  // no thread to be had: close them here
    }
  }
  for (int fd : held) close(fd);
  held.clear();
}

}  // namespace

bool QueueAction(const ActionRecord& action, int node_number, int16_t chat_only) {
  return QueueOne(action, node_number, chat_only, nullptr);
}

// Every queue the broadcast writes stays locked until the last is written,
// then all are let go together: the receivers, whose watches wake on that
// close, do their take-overs after the sender's appends instead of among
// them, and a large board's broadcast is not slowed by a thousand woken
// nodes.  Queues are taken in ascending node order by every broadcaster, so
// two broadcasts at once wait for each other at most, never in a circle.
int BroadcastAction(const ActionRecord& action, int16_t chat_only, int16_t include_self) {
  // The descriptors of the last broadcast count against the open-file limit
  // until its closer is done: a broadcast right after another waits for it
  // (a few milliseconds at most; two seconds bound the wait).
  for (int waited = 0; closers.load() > 0 && waited < 2000 && !ShareRetry::Stopping(); ++waited)
    usleep(1000);
  const int own = OwnNode();
  int reached = 0;
  std::vector<int> held;
  const size_t most = QueuesHeldAtOnce(settings.nodes);
  for (int n = 1; n <= settings.nodes; ++n) {
    if (n == own && !include_self) continue;
    int fd = -1;
    if (!QueueOne(action, n, chat_only, &fd)) continue;
    ++reached;
    held.push_back(fd);
    if (held.size() >= most) LetGo(held, false);
  }
  LetGo(held, true);
  return reached;
}

void MailSafeName(const char* name, char* out, size_t cap) {
  if (cap == 0) return;
  size_t o = 0;
  for (const char* p = name; *p != '\0' && o + 1 < cap; ++p) {
    if (*p == '`') {
      if (p[1] != '\0') ++p;  // the code character goes with it
      continue;
    }
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) continue;
    out[o++] = *p;
  }
  out[o] = '\0';
}

ActionChanges MailCarries(const ActionChanges& changes) {
  ActionChanges carried = changes;
  carried.gems = 0;
  carried.max_hit_points = 0;
  return carried;
}

std::string MailEntry(const MailLetter& letter) {
  static const char kSeparator[] =
      "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";
  std::string out = kSeparator;
  for (const std::string& line : letter.line) {
    // The host's mail is a text file: each "\n" of our texts ends a line of
    // it.  A piece after the last "\n" is a line too.
    size_t at = 0;
    while (at < line.size()) {
      const size_t end = line.find('\n', at);
      if (end == std::string::npos) {
        out += line.substr(at) + "\r\n";
        break;
      }
      out += line.substr(at, end - at) + "\r\n";
      at = end + 1;
    }
  }
  const ActionChanges c = MailCarries(letter.changes);
  char code[32];
  auto add = [&](const char* format, long value) {
    if (value == 0) return;
    std::snprintf(code, sizeof code, format, value);
    out += code;
  };
  add("`;%ld\r\n", c.hit_points);
  add("`}%ld\r\n", c.charm);
  add("`E%ld\r\n", c.experience);
  add("`G%ld\r\n", c.gold);
  add("`b%ld\r\n", c.bank);
  add("`{%ld\r\n", c.lays);
  add("`K%ld\r\n", c.kids);
  add("`M%ld\r\n", c.strength);
  add("`D%ld\r\n", c.defense);
  add("`,%ld\r\n", c.forest_fights);
  add("`:%ld\r\n", c.player_fights);
  out += kSeparator;
  return out;
}

bool MailAction(const MailLetter& letter, int16_t account) {
  char path[200];
  int n = std::snprintf(path, sizeof path, "%sMAIL%d.DAT", od_control.info_path, account);
  if (account < 0 || n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
  std::string entry = MailEntry(letter);
  AppendResult r = AppendLocked(path, entry.data(), entry.size());
  if (r == AppendResult::Failed)
    ReportOpenError(OpenReport::kShowAndLog, path);
  else
    ReportAppendFailure(r, path);
  return r == AppendResult::Written;
}

bool ChangeOpponentRecord(const std::function<bool(PlayerRecord&)>& change) {
  // Only a non-player character is written here: a caller's record changes
  // through his own node alone.
  if (opponent.is_npc != 1 || opponent.account < 0) {
    char text[120];
    std::snprintf(text, sizeof text, "Action for %s, not a non-player character, dropped",
                  opponent.name);
    od_log_write(text);
    return false;
  }
  const std::string path = record_files(kNpcFile, true).record_path;
  SharedFile f(myopen(path.c_str(), "r+b", SH_MY_DENYRW));
  if (!f) return false;
  LockRankHold rank(LockRank::kNpcFile);  // the change may pay the ledger
  const int fd = fileno(f.get());
  const off_t at = static_cast<off_t>(opponent.account) * static_cast<off_t>(FULL_RECORD_SIZE);
  uint8_t bytes[FULL_RECORD_SIZE];
  if (io_pread(fd, bytes, sizeof bytes, at) != static_cast<ssize_t>(sizeof bytes)) {
    ReportOpenError(OpenReport::kShowOnly, path);
    return false;
  }
  // The change goes onto the record as the file holds it now, under its lock:
  // another node may have fought or killed it since we read it.
  decode_full_record(bytes, opponent);
  if (!change(opponent)) return false;
  encode_full_record(opponent, bytes);
  if (io_pwrite(fd, bytes, sizeof bytes, at) != static_cast<ssize_t>(sizeof bytes)) {
    char text[200];
    std::snprintf(text, sizeof text, "ERROR Writing: %s", path.c_str());
    od_log_write(text);
    return false;
  }
  return true;
}

bool OpponentAction(const ActionRecord& action) {
  // A kill is decided under the non-player file's lock.  What it pays goes
  // out only once his record is written, in the settlement's order (the
  // caller, then the ledger), and is told after every lock is let go: a
  // crash between two writes can lose the spoils, never make them.
  bool killed = false;
  ActionChanges loot{};
  int32_t banked = 0;
  int16_t ledger_gems = 0;
  const bool delivered = ChangeOpponentRecord([&](PlayerRecord& npc) {
    if (npc.dead == kHostYes) return false;  // already dead: nobody kills it twice
    ApplyChanges(npc, action.changes);
    if (npc.hit_points <= 0) {
      killed = true;
      npc.dead = kHostYes;
      npc.on_now = 0;
      loot.gold = npc.gold;
      loot.gems = npc.gems;
      loot.experience = npc.experience / 10;
      banked = npc.bank;
      ledger_gems = static_cast<int16_t>(g_rand(npc.gems < 0 ? 0 : npc.gems));
      npc.gems = 0;
      npc.gold = 0;
      npc.bank = 0;
    }
    return true;
  });
  if (!delivered || !killed) return delivered;
  ApplyChanges(player, loot);
  WritePlayerInfo(player, player.account, kPlayerFile);
  UpdateGypsy(banked, ledger_gems, LedgerMode::kDeposit);
  od_printf("`green`You have killed `bright green`%s`green`, gaining `bright green`%ld`green` gold, ",
            opponent.name, static_cast<long>(loot.gold));
  od_printf("`bright green`%d`green` gems and `bright green`%ld`green` experience.\n\r", loot.gems,
            static_cast<long>(loot.experience));
  return delivered;
}

bool IGMAction(const IGMSend& send) {
  ActionRecord a = MakeAction(send.line1, send.line2, send.line3, send.changes);
  const int16_t kordrum_only = send.kordrum_only ? 1 : 0;
  switch (send.route) {
    case ActionRoute::EveryNode:
      return BroadcastAction(a, kordrum_only, send.include_self ? 1 : 0) > 0;
    case ActionRoute::Node:
      return QueueAction(a, send.target, kordrum_only);
    case ActionRoute::Mail: {
      MailLetter letter;
      letter.line[0] = send.line1 != nullptr ? send.line1 : "";
      letter.line[1] = send.line2 != nullptr ? send.line2 : "";
      letter.line[2] = send.line3 != nullptr ? send.line3 : "";
      letter.changes = send.changes;
      return MailAction(letter, send.target);
    }
    case ActionRoute::Opponent:
      return OpponentAction(a);
  }
  return false;
}

void ProcessIGMAction(int16_t style) {
  TakenQueue q = TakeOverQueue(false);
  if (!q.taken) {
    od_set_attrib(D_GREEN);
    return;
  }
  in_hand = q.records;
  if (!q.records.empty()) LowHitPointsQuestion(style);  // a torn tail alone is no action
  in_hand.clear();
  for (const ActionRecord& a : q.records) ApplyChanges(player, a.changes);
  LogTornTail(q.torn_bytes);
  WritePlayerInfo(player, player.account, kPlayerFile);
  RemoveTemp();
  for (const ActionRecord& a : q.records) ShowAction(a, style);
  od_set_attrib(D_GREEN);
}

namespace {

void ApplyAtExit(const ActionRecord& a) {
  ApplyChanges(player, a.changes);
  std::string lines;
  for (const auto& line : a.line) {
    char shown[ACTION_LINE_SIZE];
    colour_plain_text(line, shown, sizeof shown);
    lines += shown;
    lines += ' ';
  }
  host_log("Action applied at exit: %s", lines.c_str());
}

}  // namespace

void DrainActionsAtExit() {
  // What an earlier pass took off the queue but had not applied yet.
  const std::vector<ActionRecord> taken = std::move(in_hand);
  in_hand.clear();
  for (const ActionRecord& a : taken) ApplyAtExit(a);

  // No sender may find the node from here on: neither the family's presence
  // nor the Kordrum's.  Senders look under the queue's lock, so once both are
  // gone nothing more is appended and what the queue holds is all there is.
  ReleasePresenceFile();
  char chat[NODE_PATH_MAX];
  if (NodeFilePath(chat, "INCHAT.", OwnNode())) unlink(chat);

  TakenQueue q = TakeOverQueue(true);
  if (q.held) {
    // Never thrown away unread: the next visit on this node takes it over.
    char path[NODE_PATH_MAX];
    if (NodeFilePath(path, "ACTION.", OwnNode())) {
      host_log("Action queue %s held by a sender at exit: left for the next visit", path);
    }
    return;
  }
  // Nobody appends from here on (see above): an empty file is no queue.
  RemoveEmptyQueue();
  if (!q.taken) return;
  for (const ActionRecord& a : q.records) ApplyAtExit(a);
  LogTornTail(q.torn_bytes);
  RemoveTemp();
}
