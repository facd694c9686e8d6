// The retrying shared opens: whole-file open-file-description locks stand in
// for the sharing modes, with a bounded retry while another node holds a file.
#include "host/share.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/io_seam.h"
#include "host/share_lock.h"
#include "kit/od.h"

// The lock chart: the rules every shared file of the board follows, here and
// in the world's queue, append, chat and ledger code.  Each rule is checked by
// the asserts named beside it.
//
//  1. One lock step.  A lock is a whole-file OFD lock asked for without
//     waiting (F_OFD_SETLK) through LockAndCheck (host/share_lock.h), which
//     then checks that the path still names the locked file and that the file
//     still has a link; a stale descriptor is closed and the path opened
//     afresh.  [asserted in LockAndCheck: the type is F_RDLCK or F_WRLCK]
//  2. One schedule.  Every retrying loop is a ShareRetry: 81 attempts, the
//     pause before retries 10, 20, ..., 80.  A hang-up stops every retry but
//     that of a refused lock, which stays bounded by the budget.
//  3. Readers take F_RDLCK, writers F_WRLCK; a write lock only on a
//     descriptor that can write, a truncation only under the write lock.
//     [asserted in attempt]
//  4. Regular files only.  Every open is O_NONBLOCK (a FIFO cannot stop it)
//     and anything but a regular file is refused before it is locked or read,
//     with a log line naming it; so is a refusal retrying cannot cure
//     (permission).  [asserted in attempt: a returned descriptor is regular]
//  5. The append (ACTION.n, CHAT.n, MAILn.DAT; world/locked_append.cpp): open
//     O_APPEND | O_NOFOLLOW, F_WRLCK, rule 1, the receiver's presence asked
//     under the lock, one write of the whole record, close.  A failed write is
//     cut back to the old size; a file the append made and left empty is
//     removed.  [asserted there: the lock is held before the write]
//  6. The queue take-over (world/action_queue.cpp): ACTION.n is locked
//     F_WRLCK (rule 1), read in bounded batches through that descriptor, and
//     renamed to ACTTEMP.n while the lock is held.  A sender locks after the
//     rename finds the path stale (rule 1) and starts a fresh ACTION.n, so a
//     record is either in what was taken or in the new queue.  A queue larger
//     than any sender can write is renamed aside, never read; an empty one
//     is left alone unopened.  A node whose queue is watched keeps an empty
//     ACTION.n of its own and removes it at exit only when it is still empty
//     under this lock.  [asserted there: the rename and the removal happen
//     under the lock]
//  7. Chat lines (world/announce.cpp): CHAT.n is appended by rule 5; its
//     reader takes F_WRLCK by rule 1, reads whole records and truncates under
//     the lock.
//  8. The ledger (world/gypsy_ledger.cpp): GYPSY.DAT is held F_WRLCK from its
//     read to its rewrite of bytes 0..5.
//  9. Order.  At most two shared files are held at once, and then in rank
//     order (LockRank): NPC.DAT (an opponent's record change) before
//     GYPSY.DAT.  Nothing else is opened while the ledger is held.
//     [asserted by LockRankHold and in gopen/myopen]  The one exception is a
//     broadcast: it keeps each queue it wrote locked, taking them in
//     ascending node order and nothing ranked meanwhile, and lets them all
//     go after its last append (world/action_queue.cpp).
//
// How each open maps to open(2) and the lock (every one adds O_NONBLOCK and
// O_CLOEXEC):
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
//     open (unless a descriptor is kept) --> regular file? --no--> Refused
//     --> LockAndCheck
//       held    --> [truncate] --> Ok
//       refused --> keep fd ----> Denied
//       stale   --> close fd ---> Denied
//       error   --> close fd ---> Failed
//
//   gopen:  Failed and Refused end at once; success after more than
//           kCollisionReport refusals prints "OPEN COLLISION"; all refused,
//           "GOPEN: ACCESS DENIED".
//   myopen: Denied and Failed are retried (Failed not after a hang-up);
//           Refused ends at once; at the end "FILE OPEN: ACCESS DENIED".

namespace {

constexpr int kCollisionReport = 40;  // more refusals than this are reported

// How one open is made: open(2) flags, the lock to take, and what to do once
// the lock is held.
struct OpenPlan {
  int flags;
  short lock_type;      // F_RDLCK or F_WRLCK
  bool truncate;        // "w" modes truncate only under the lock
  const char* stream_mode;
};

// Ok: locked.  Denied: a lock refusal or a stale name (retry).  Failed: an
// error that may pass.  Refused: an error no retry can cure (no permission,
// not a regular file).
enum class Outcome { Ok, Denied, Failed, Refused };

bool Incurable(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == EISDIR || err == ENXIO ||
         err == ELOOP || err == ENOTDIR || err == ENAMETOOLONG;
}

Outcome Fail(int& fd, Outcome outcome) {
  int err = errno;
  if (fd >= 0) close(fd);
  fd = -1;
  errno = err;
  return outcome;
}

// One attempt.  The descriptor survives a refused lock so that the next
// attempt only asks for the lock again, as long as the path still names its
// file: a holder may rename a fresh copy over the path and keep its lock on
// the old one, and then the next attempt must open the new file.
Outcome attempt(const char* path, const OpenPlan& plan, int& fd) {
  if (fd < 0) {
    fd = io_open(path, plan.flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(fd, Incurable(errno) ? Outcome::Refused : Outcome::Failed);
    if (!IsRegularFile(fd)) return Fail(fd, Outcome::Refused);
    // Regular files never block; the stream gets plain blocking semantics.
    const int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  assert(plan.lock_type == F_RDLCK || (plan.flags & O_ACCMODE) != O_RDONLY);
  switch (LockAndCheck(fd, path, plan.lock_type, PathRule::kFollow)) {
    case LockStep::kHeld: break;
    case LockStep::kRefused: return Outcome::Denied;
    case LockStep::kStale: {
      close(fd);
      fd = -1;
      errno = EAGAIN;
      return Outcome::Denied;
    }
    case LockStep::kError: return Fail(fd, Outcome::Failed);
  }
  assert(!plan.truncate || plan.lock_type == F_WRLCK);
  if (plan.truncate && ftruncate(fd, 0) != 0) return Fail(fd, Outcome::Failed);
  assert(IsRegularFile(fd));
  return Outcome::Ok;
}

struct RetryResult {
  Outcome outcome;
  int refused;  // attempts that ended in a refusal (or any failure, when retried)
  int err;      // errno of the last attempt
};

// Runs attempts on the shared schedule.  `retry_failures` makes every curable
// failure retryable, not only a refused lock (but not after a hang-up).
RetryResult run_attempts(const char* path, const OpenPlan& plan, bool retry_failures, int& fd) {
  RetryResult r{Outcome::Failed, 0, 0};
  for (ShareRetry retry; retry.Next();) {
    r.outcome = attempt(path, plan, fd);
    r.err = errno;
    if (r.outcome == Outcome::Ok || r.outcome == Outcome::Refused) return r;
    if (r.outcome == Outcome::Failed && (!retry_failures || ShareRetry::Stopping())) return r;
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

int held_rank = 0;  // the highest LockRank held now (0: none)

}  // namespace

LockRankHold::LockRankHold(LockRank rank) : previous_(held_rank) {
  assert(static_cast<int>(rank) > held_rank && "shared locks taken out of rank order");
  held_rank = static_cast<int>(rank);
}

LockRankHold::~LockRankHold() { held_rank = previous_; }

FILE* gopen(const char* path, int access, int sharing_class) {
  assert(held_rank < static_cast<int>(LockRank::kLedger) && "a file opened under the ledger");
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
  if (r.refused > kCollisionReport && r.refused <= kShareRetries)
    od_printf("\r\n`BRIGHT RED`OPEN COLLISION - File: %s Count: %d\n\r", path, r.refused);
  if (r.outcome == Outcome::Ok) return wrap(fd, plan.stream_mode);
  if (fd >= 0) close(fd);
  if (r.outcome == Outcome::Denied) od_printf("\r\n`BRIGHT RED`GOPEN: ACCESS DENIED\n\r");
  if (r.outcome == Outcome::Refused) LogRefusedFile(path, r.err);
  errno = r.err;
  return nullptr;
}

FILE* myopen(const char* path, const char* mode, int sharing) {
  assert(held_rank < static_cast<int>(LockRank::kLedger) && "a file opened under the ledger");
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
  if (r.outcome == Outcome::Refused) LogRefusedFile(path, r.err);
  od_printf("\n\r`BRIGHT RED`FILE OPEN: ACCESS DENIED\n\r");
  errno = r.err;
  return nullptr;
}

bool file_exists(const char* path) {
  struct stat st;
  return path != nullptr && stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}
