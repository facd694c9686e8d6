// The retrying shared opens: whole-file open-file-description locks stand in
// for the sharing modes, with a bounded retry while another node holds a file.
#include "host/share.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/io_seam.h"
#include "host/share_retry.h"
#include "kit/od.h"

// The lock protocol.  A shared open is one open(2), one whole-file
// F_OFD_SETLK, and a check that the path still names the locked file.
//
//   open                     open(2) flags                 lock
//   -----------------------  ----------------------------  --------------------
//   gopen SH_DENYWR          O_RDONLY | O_CREAT            F_RDLCK
//   gopen SH_DENYNO          O_RDONLY | O_CREAT            F_RDLCK
//   gopen SH_DENYRW          O_RDWR | O_CREAT              F_WRLCK
//   myopen "r"               O_RDONLY                      F_RDLCK
//   myopen "r+"              O_RDWR | O_CREAT              F_WRLCK
//   myopen "w", "w+"         O_WRONLY/O_RDWR | O_CREAT     F_WRLCK, then truncate
//   myopen "a", "a+"         as "w", plus O_APPEND         F_WRLCK
//   myopen any, SH_DENYNO    as above, write-only -> RDWR  F_RDLCK
//   (G_APPEND adds O_APPEND to a gopen.)
//
//   one attempt:
//     open (unless a descriptor is kept) --> lock
//       granted --> path names the fd's file? --yes--> [truncate] --> Ok
//                                             --no---> close fd --> Denied
//       refused --> path names the fd's file? --yes--> keep fd ----> Denied
//                                             --no---> close fd ---> Denied
//       other error --> close fd --> Failed
//
//   the schedule: attempts 0..MAX_RETRIES; a pause of kPauseNanos before
//   retries PAUSE_EVERY, 2*PAUSE_EVERY, ..., MAX_RETRIES.
//     gopen:  Failed ends at once; success after more than kCollisionReport
//             refusals prints "OPEN COLLISION"; all refused, "GOPEN: ACCESS DENIED".
//     myopen: every outcome but Ok is retried; at the end "FILE OPEN: ACCESS DENIED".
//
// Invariants (asserted in attempt): the lock is F_RDLCK or F_WRLCK; a write
// lock is asked for only on a descriptor that can write; truncation happens
// only under the write lock; a returned descriptor holds its lock on the file
// the path names.

namespace {

constexpr int MAX_RETRIES = 80;     // 81 attempts in all
constexpr int PAUSE_EVERY = 10;     // pause before retries 10, 20, ..., 80
constexpr long kPauseNanos = 50'000'000;  // 50 ms
constexpr int kCollisionReport = 40;      // more refusals than this are reported

void stock_pause(int) {
  timespec ts{0, kPauseNanos};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

SharePause pause_before_retry = stock_pause;

// How one open is made: open(2) flags, the lock to take, and what to do once
// the lock is held.
struct OpenPlan {
  int flags;
  int lock_type;        // F_RDLCK or F_WRLCK
  bool truncate;        // "w" modes truncate only under the lock
  const char* stream_mode;
};

enum class Outcome { Ok, Denied, Failed };

// True when `fd` is still the file that `path` names (not replaced by a rename
// nor unlinked while we waited for the lock).
bool still_named(int fd, const char* path) {
  struct stat held, named;
  if (fstat(fd, &held) != 0 || stat(path, &named) != 0) return false;
  return held.st_nlink > 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// One attempt.  The descriptor survives a refused lock so that the next
// attempt only asks for the lock again, as long as the path still names its
// file: a holder may rename a fresh copy over the path and keep its lock on
// the old one, and then the next attempt must open the new file.
Outcome attempt(const char* path, const OpenPlan& plan, int& fd) {
  if (fd < 0) {
    fd = io_open(path, plan.flags | O_CLOEXEC, 0666);
    if (fd < 0) return Outcome::Failed;
  }
  assert(plan.lock_type == F_RDLCK || plan.lock_type == F_WRLCK);
  assert(plan.lock_type == F_RDLCK || (plan.flags & O_ACCMODE) != O_RDONLY);
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = static_cast<short>(plan.lock_type);
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  if (fcntl(fd, F_OFD_SETLK, &fl) == -1) {
    if (errno == EAGAIN || errno == EACCES) {
      if (!still_named(fd, path)) {
        close(fd);
        fd = -1;
      }
      errno = EAGAIN;
      return Outcome::Denied;
    }
    int err = errno;
    close(fd);
    fd = -1;
    errno = err;
    return Outcome::Failed;
  }
  if (!still_named(fd, path)) {
    // Somebody replaced or removed the file while we waited: drop the stale
    // descriptor and try the file that the path names now.
    close(fd);
    fd = -1;
    errno = EAGAIN;
    return Outcome::Denied;
  }
  assert(!plan.truncate || plan.lock_type == F_WRLCK);
  if (plan.truncate && ftruncate(fd, 0) != 0) {
    int err = errno;
    close(fd);
    fd = -1;
    errno = err;
    return Outcome::Failed;
  }
  return Outcome::Ok;
}

struct RetryResult {
  Outcome outcome;
  int refused;  // attempts that ended in a refusal (or any failure, when retried)
};

// Runs attempts on the shared schedule.  `retry_failures` makes every failure
// retryable, not only a refused lock.
RetryResult run_attempts(const char* path, const OpenPlan& plan, bool retry_failures, int& fd) {
  RetryResult r{Outcome::Failed, 0};
  for (int retry = 0; retry <= MAX_RETRIES; ++retry) {
    if (retry > 0 && retry % PAUSE_EVERY == 0) pause_before_retry(retry);
    r.outcome = attempt(path, plan, fd);
    if (r.outcome == Outcome::Ok) return r;
    if (r.outcome == Outcome::Failed && !retry_failures) return r;
    ++r.refused;
  }
  return r;
}

FILE* wrap(int fd, const char* stream_mode) {
  FILE* f = fdopen(fd, stream_mode);
  if (f == nullptr) close(fd);
  return f;
}

bool path_fits(const char* path) {
  if (path == nullptr || strnlen(path, SHARE_PATH_MAX) >= SHARE_PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// Turns a C stream mode into an open plan; false for a mode that is not one.
bool plan_for_mode(const char* mode, int sharing, OpenPlan& plan) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
    case 'R':
      // "r+" on a missing file creates it, as "w+" would.
      plan = {plus ? (O_RDWR | O_CREAT) : O_RDONLY, 0, false, plus ? "r+b" : "rb"};
      break;
    case 'w':
    case 'W':
      plan = {(plus ? O_RDWR : O_WRONLY) | O_CREAT, 0, true, plus ? "w+b" : "wb"};
      break;
    case 'a':
    case 'A':
      plan = {(plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND, 0, false, plus ? "a+b" : "ab"};
      break;
    default:
      return false;
  }
  // A read-only descriptor can hold only a read lock, which still keeps
  // writers out; any descriptor that may write takes the exclusive lock.
  // Deny-none shares the file with readers and writers alike but, as under
  // DOS sharing, not with an exclusive writer: it takes the read lock (on a
  // descriptor that can read).
  const bool writes = (plan.flags & O_ACCMODE) != O_RDONLY;
  if (sharing == SH_DENYNO) {
    if ((plan.flags & O_ACCMODE) == O_WRONLY) plan.flags = (plan.flags & ~O_ACCMODE) | O_RDWR;
    plan.lock_type = F_RDLCK;
  } else {
    plan.lock_type = writes ? F_WRLCK : F_RDLCK;
  }
  return true;
}

}  // namespace

void share_pause(int retry) { pause_before_retry(retry); }

void set_share_pause(SharePause pause) {
  pause_before_retry = pause != nullptr ? pause : stock_pause;
}

FILE* gopen(const char* path, int access, int sharing_class) {
  if (!path_fits(path)) return nullptr;
  OpenPlan plan;
  if (sharing_class == SH_DENYWR)
    plan = {O_RDONLY | O_CREAT, F_RDLCK, false, "rb"};
  else if (sharing_class == SH_DENYNO)
    plan = {O_RDONLY | O_CREAT, F_RDLCK, false, "rb"};
  else
    plan = {O_RDWR | O_CREAT, F_WRLCK, false, "r+b"};
  if (access & G_APPEND) plan.flags |= O_APPEND;

  int fd = -1;
  RetryResult r = run_attempts(path, plan, false, fd);
  if (r.refused > kCollisionReport && r.refused <= MAX_RETRIES)
    od_printf("\r\n`BRIGHT RED`OPEN COLLISION - File: %s Count: %d\n\r", path, r.refused);
  if (r.outcome == Outcome::Ok) return wrap(fd, plan.stream_mode);
  if (fd >= 0) close(fd);
  if (r.outcome == Outcome::Denied) od_printf("\r\n`BRIGHT RED`GOPEN: ACCESS DENIED\n\r");
  return nullptr;
}

FILE* myopen(const char* path, const char* mode, int sharing) {
  if (!path_fits(path) || mode == nullptr) return nullptr;
  OpenPlan plan;
  if (!plan_for_mode(mode, sharing, plan)) {
    errno = EINVAL;
    return nullptr;
  }
  int fd = -1;
  RetryResult r = run_attempts(path, plan, true, fd);
  if (r.outcome == Outcome::Ok) return wrap(fd, plan.stream_mode);
  if (fd >= 0) close(fd);
  od_printf("\n\r`BRIGHT RED`FILE OPEN: ACCESS DENIED\n\r");
  return nullptr;
}

bool file_exists(const char* path) {
  struct stat st;
  return path != nullptr && stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}
