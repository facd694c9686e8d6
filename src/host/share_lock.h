// The one lock step of every shared file (lock, then check that the path
// still names the locked file) and the one retry schedule that waits it out.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// The retry budget: attempts 0..kShareRetries (81 in all), with the pause of
// share_retry.h before retries kSharePauseEvery, 2*kSharePauseEvery, ...,
// kShareRetries (about 0.4 s of sleeping in all).
constexpr int kShareRetries = 80;
constexpr int kSharePauseEvery = 10;
static_assert(kShareRetries % kSharePauseEvery == 0, "the last retry follows a pause");

// How the path is compared with the held file: kFollow for opens that follow
// a symbolic link, kNoFollow for opens made with O_NOFOLLOW.
enum class PathRule { kFollow, kNoFollow };

// The result of one lock step on an open descriptor.
enum class LockStep {
  kHeld,     // the lock is granted and the path names the locked file
  kRefused,  // another descriptor holds a conflicting lock; the path still
             // names this file, so the descriptor may ask again
  kStale,    // the path names another file now (renamed over, unlinked):
             // close the descriptor and open the path afresh
  kError,    // the lock call failed otherwise (errno tells)
};

// Asks, without waiting, for a whole-file OFD lock of `type` (F_RDLCK or
// F_WRLCK) on `fd`, then checks that `path` still names fd's file and that
// the file still has a name.  A lock granted on a stale file is kept by the
// descriptor until it is closed.
LockStep LockAndCheck(int fd, const char* path, short type, PathRule rule);

// True when `fd` is the file `path` names and that file still has a link.
bool StillNamed(int fd, const char* path, PathRule rule);

// LockAndCheck for a descriptor whose file was looked at when it was opened
// (`opened`, from IsRegularFile): the open descriptor keeps that file alive,
// so the path naming the same device and inode is the whole check, one look
// at the path.  On kHeld, `named` holds that look (st_size as of the lock).
LockStep LockAndCheckOpened(int fd, const struct stat& opened, const char* path, short type,
                            PathRule rule, struct stat* named);

// The schedule every retrying loop keeps:
//
//   for (ShareRetry r; r.Next();) { ...one attempt...; if (done) break; }
//
// Next() is true for attempts 0..last (kShareRetries unless given) and runs
// the pause before each retry the schedule names.  `gap_ms` adds a short
// sleep before the other retries (for appends, where each holder keeps the
// lock for microseconds).  Once the caller has hung up, Stopping() is true:
// loops that retry anything but a refused lock end then.
class ShareRetry {
 public:
  explicit ShareRetry(int last = kShareRetries, int gap_ms = 0) : last_(last), gap_ms_(gap_ms) {}
  bool Next();
  // The number of the attempt Next() allowed last (0 for the first).
  int attempt() const { return attempt_; }
  static bool Stopping();

 private:
  int last_;
  int gap_ms_;
  int attempt_ = -1;
};

// True when the file open on `fd` is a regular file; sets errno to EISDIR or
// ENXIO (for a FIFO, device or socket) when not.
bool IsRegularFile(int fd);
// The same, also giving what fstat told.
bool IsRegularFile(int fd, struct stat* st);

// Writes one log line naming `path` and why it was refused (`err`: ENXIO and
// EISDIR read "not a regular file"), once per file and cause in a visit: a
// file asked for on every screen must not fill the log.
void LogRefusedFile(const char* path, int err);

// The order in which shared files may be held together (rule 9 of the lock
// chart in share.cpp): a holder of one may take only a higher one.
enum class LockRank { kNpcFile = 1, kLedger = 2 };

// Marks `rank` as held for its lifetime; asserts that nothing of the same or
// a higher rank is held already.
class LockRankHold {
 public:
  explicit LockRankHold(LockRank rank);
  ~LockRankHold();
  LockRankHold(const LockRankHold&) = delete;
  LockRankHold& operator=(const LockRankHold&) = delete;

 private:
  int previous_;
};
