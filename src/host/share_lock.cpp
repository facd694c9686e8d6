// The lock step and the retry schedule shared by the shared opens, the queue
// take-over, the appends and the chat take-over.
#include "host/share_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "host/share_retry.h"
#include "kit/od.h"
#include "kit/session.h"

namespace {

// Eight pauses of this length, before retries 10 through 80, add up to about 0.4 s of sleeping per
// full schedule.
constexpr long kPauseNanos = 50'000'000;  // 50 ms

void Sleep(long nanos) {
  timespec ts{0, nanos};
  // On EINTR, nanosleep writes the time still left back into ts, so the loop sleeps only the
  // remainder; a hang-up ends the wait early instead.
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    if (session_hung_up()) return;
  }
}

void stock_pause(int) { Sleep(kPauseNanos); }

// set_share_pause swaps this pointer; nullptr puts stock_pause back, so the pointer is never null.
SharePause pause_before_retry = stock_pause;

}  // namespace

void share_pause(int retry) { pause_before_retry(retry); }

void set_share_pause(SharePause pause) {
  pause_before_retry = pause != nullptr ? pause : stock_pause;
}

bool StillNamed(int fd, const char* path, PathRule rule) {
  struct stat held, named;
  if (fstat(fd, &held) != 0) return false;
  const int looked = rule == PathRule::kFollow ? stat(path, &named) : lstat(path, &named);
  if (looked != 0) return false;
  // A zero link count rejects a file that was unlinked but is still held open; a failed fstat or
  // stat also counts as not named.
  return held.st_nlink > 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

namespace {

// One try at the OFD lock `type` on the whole file, however long it grows.
bool TryWholeFileLock(int fd, short type) {
  assert(type == F_RDLCK || type == F_WRLCK);
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  // A start of 0 and length of 0 cover the whole file as it grows; F_OFD_SETLK never waits and
  // fails with EAGAIN or EACCES on a conflict.
  fl.l_len = 0;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

LockStep LockAndCheck(int fd, const char* path, short type, PathRule rule) {
  if (!TryWholeFileLock(fd, type)) {
    if (errno != EAGAIN && errno != EACCES) return LockStep::kError;
    // A refusal is checked for staleness too, so a path renamed over is reopened rather than asked
    // again on the old file.
    if (!StillNamed(fd, path, rule)) return LockStep::kStale;
    errno = EAGAIN;
    return LockStep::kRefused;
  }
  // Even a granted lock may sit on a file replaced since the open; the descriptor keeps that lock
  // until it is closed.
  if (!StillNamed(fd, path, rule)) {
    errno = EAGAIN;
    return LockStep::kStale;
  }
  return LockStep::kHeld;
}

LockStep LockAndCheckOpened(int fd, const struct stat& opened, const char* path, short type,
                            PathRule rule, struct stat* named) {
  assert(named != nullptr);
  const bool granted = TryWholeFileLock(fd, type);
  if (!granted && errno != EAGAIN && errno != EACCES) return LockStep::kError;
  const int looked = rule == PathRule::kFollow ? stat(path, named) : lstat(path, named);
  // Staleness is checked before refusal, so a replaced path reports kStale even when the lock was
  // refused.
  if (looked != 0 || named->st_dev != opened.st_dev || named->st_ino != opened.st_ino) {
    errno = EAGAIN;
    return LockStep::kStale;
  }
  if (!granted) {
    errno = EAGAIN;
    return LockStep::kRefused;
  }
  return LockStep::kHeld;
}

bool ShareRetry::Next() {
  if (attempt_ >= last_) return false;
  ++attempt_;
  // attempt_ starts at -1, so attempt 0 runs at once; attempt 10 calls share_pause(10), while
  // attempt 11 with gap_ms 2 sleeps 2 ms.
  if (attempt_ == 0) return true;
  if (attempt_ % kSharePauseEvery == 0)
    share_pause(attempt_);
  else if (gap_ms_ > 0)
    Sleep(static_cast<long>(gap_ms_) * 1'000'000);
  return true;
}

bool ShareRetry::Stopping() { return session_hung_up(); }

void LogRefusedFile(const char* path, int err) {
  static std::set<std::string> logged;
  constexpr size_t kMaxLogged = 64;
  const char* cause = err == ENXIO || err == EISDIR ? "not a regular file" : std::strerror(err);
  std::string key = std::string(path) + '\n' + cause;
  // After 64 distinct path and cause pairs, nothing more is logged for the rest of the process.
  if (logged.count(key) != 0 || logged.size() >= kMaxLogged) return;
  logged.insert(key);
  std::string line = std::string("Shared file refused: ") + path + " (" + cause + ")";
  od_log_write(line.c_str());
}

bool IsRegularFile(int fd) {
  struct stat st;
  return IsRegularFile(fd, &st);
}

bool IsRegularFile(int fd, struct stat* st) {
  if (fstat(fd, st) != 0) return false;
  if (S_ISREG(st->st_mode)) return true;
  // LogRefusedFile reads both EISDIR and ENXIO as "not a regular file".
  errno = S_ISDIR(st->st_mode) ? EISDIR : ENXIO;
  return false;
}
