// Announcements: chat records appended to CHAT.n of the nodes whose caller is
// in the Kordrum, under the family's append protocol.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "host/io_seam.h"
#include "host/share_lock.h"
#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "world/announce.h"
#include "world/locked_append.h"
#include "world/node_files.h"
#include "world/presence.h"

namespace {

constexpr size_t kChatLine = 120;
constexpr size_t kChatRecord = 3 * kChatLine;
static_assert(kChatRecord == 360, "chat record is three 120-byte lines");
// The most a chat file is taken in one go (a Kordrum empties it as it reads).
constexpr off_t kChatMaxBytes = 4096 * static_cast<off_t>(kChatRecord);

// Appends one chat record to node n's CHAT file if its caller is in the
// Kordrum (asked before a missing file is made and again under the lock).
//
// The rule for a peer that reads CHAT.n (the Kordrum on node n): take the
// exclusive OFD lock on the file, read it whole, then truncate it to zero or
// remove it while still holding the lock.  Appenders check, once locked, that
// the path still names the file they hold, so a record written while the
// reader was busy is either in what it read or in a fresh file.
// True when the record was written.
bool AppendChat(int n, const uint8_t (&record)[kChatRecord]) {
  auto in_kordrum = [n]() { return ReadChatHandle(n); };
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "CHAT.", n)) return false;
  const AppendResult r = AppendLocked(path, record, sizeof record, in_kordrum);
  ReportAppendFailure(r, path);
  return r == AppendResult::Written;
}

void PutLine(uint8_t* out, const char* text) {
  std::memset(out, 0, kChatLine);
  if (text == nullptr) return;
  std::memcpy(out, text, strnlen(text, kChatLine - 1));
}

}  // namespace

int Announce(const char* line1, const char* line2, const char* line3, int16_t target,
             int16_t include_self) {
  if (target == -4) return 0;
  uint8_t record[kChatRecord];
  PutLine(record, line1);
  PutLine(record + kChatLine, line2);
  PutLine(record + 2 * kChatLine, line3);
  if (target != -5) return AppendChat(target, record) ? 1 : 0;
  const int own = OwnNode();
  int reached = 0;
  for (int n = 1; n <= settings.nodes; ++n) {
    if (n == own && !include_self && !echo) continue;
    if (AppendChat(n, record)) ++reached;
  }
  return reached;
}

std::string TakeChatRecords(const char* path) {
  std::string bytes;
  for (ShareRetry retry; retry.Next();) {
    int fd = io_open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return bytes;
    if (!IsRegularFile(fd)) {
      close(fd);
      return bytes;
    }
    const LockStep step = LockAndCheck(fd, path, F_WRLCK, PathRule::kNoFollow);
    if (step != LockStep::kHeld) {
      close(fd);
      if (step == LockStep::kError) return bytes;
      continue;  // held by a writer, or replaced: take the file the path names now
    }
    struct stat held;
    if (fstat(fd, &held) != 0 || held.st_size > kChatMaxBytes) {
      close(fd);  // no Kordrum chat grows this far: leave it to its owner
      return bytes;
    }
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; at < held.st_size && (n = io_pread(fd, buffer, sizeof buffer, at)) > 0; at += n) {
      bytes.append(buffer, static_cast<size_t>(n));
    }
    // Whole records are taken; a writer never leaves a part (it writes each
    // record in one write under this same lock).
    bytes.resize(bytes.size() - bytes.size() % kChatRecord);
    if (ftruncate(fd, 0) != 0) bytes.clear();  // could not empty: show nothing twice
    close(fd);
    return bytes;
  }
  return bytes;
}
