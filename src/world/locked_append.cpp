// Appending whole records under an exclusive OFD lock, with the retry budget of
// the shared open and a re-check of the file the path names once locked.
#include "world/locked_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/io_seam.h"
#include "host/share_lock.h"
#include "kit/od.h"

namespace {

// Between the attempts that follow no pause, a millisecond, so that a queue
// several nodes write at once is not given up while each writer holds it for
// microseconds.
constexpr int kGapMs = 1;

// Opens `path` for appending; `created` tells whether this call made the file.
// The file is looked for first (a watched queue is always there), and made
// only when missing and `may_create` allows it (a receiver that has gone gets
// no new file).  Never blocks (a FIFO in its place) and never returns
// anything but a regular file.  -1 with `dropped` set when the file was
// missing and not to be made.
int OpenForAppend(const char* path, bool& created, const std::function<bool()>& may_create,
                  bool& dropped, struct stat& opened) {
  const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  dropped = false;
  for (int tries = 0; tries < 4; ++tries) {
    int fd = io_open(path, flags);
    if (fd >= 0) {
      created = false;
      if (!IsRegularFile(fd, &opened)) {
        LogRefusedFile(path, errno);
        close(fd);
        return -1;
      }
      return fd;
    }
    if (errno != ENOENT) {
      if (errno == ENXIO || errno == EISDIR || errno == ELOOP) LogRefusedFile(path, errno);
      return -1;
    }
    if (tries == 0 && may_create && !may_create()) {
      dropped = true;
      return -1;
    }
    fd = io_open(path, flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      if (fstat(fd, &opened) != 0) {  // cannot be for a descriptor just made
        close(fd);
        return -1;
      }
      return fd;
    }
    if (errno != EEXIST) return -1;  // made by another between the two opens: again
  }
  return -1;
}

bool WriteAll(int fd, const void* bytes, size_t size) {
  ssize_t n;
  do {
    n = io_write(fd, bytes, size);
  } while (n < 0 && errno == EINTR);
  return n >= 0 && static_cast<size_t>(n) == size;
}

// A file this append made and left empty goes again, so that no reader (the
// host game reading a mail file) ever finds an empty one of ours.
void RemoveIfMadeEmpty(int fd, const char* path, bool created) {
  struct stat st;
  if (created && fstat(fd, &st) == 0 && st.st_size == 0 && StillNamed(fd, path, PathRule::kNoFollow))
    unlink(path);
}

}  // namespace

AppendResult AppendLocked(const char* path, const void* bytes, size_t size,
                          const std::function<bool()>& receiver_present) {
  return AppendLockedHeld(path, bytes, size, receiver_present, nullptr);
}

AppendResult AppendLockedHeld(const char* path, const void* bytes, size_t size,
                              const std::function<bool()>& receiver_present, int* held) {
  for (ShareRetry retry(kShareRetries, kGapMs); retry.Next();) {
    bool created = false, dropped = false;
    struct stat opened, named;
    int fd = OpenForAppend(path, created, receiver_present, dropped, opened);
    if (dropped) return AppendResult::Dropped;
    if (fd < 0) return AppendResult::Failed;
    switch (LockAndCheckOpened(fd, opened, path, F_WRLCK, PathRule::kNoFollow, &named)) {
      case LockStep::kHeld: break;
      case LockStep::kRefused:
      case LockStep::kStale:  // taken over or removed while we waited
        close(fd);
        continue;
      case LockStep::kError:
        RemoveIfMadeEmpty(fd, path, created);
        close(fd);
        return AppendResult::Failed;
    }
    if (receiver_present && !receiver_present()) {
      RemoveIfMadeEmpty(fd, path, created);
      close(fd);
      return AppendResult::Dropped;
    }
    // One write of the whole record: a reader that takes the lock after us
    // sees all of it; with O_APPEND it lands after every earlier record.  The
    // size the path showed under the lock is where the record starts.
    bool ok = WriteAll(fd, bytes, size);
    if (!ok && ftruncate(fd, named.st_size) != 0) {
      // A torn tail stays; readers apply whole records only.
    }
    if (!ok) RemoveIfMadeEmpty(fd, path, created);
    if (ok && held != nullptr) {
      *held = fd;  // still locked: the caller's close lets it go
      return AppendResult::Written;
    }
    close(fd);
    return ok ? AppendResult::Written : AppendResult::Failed;
  }
  return AppendResult::Denied;
}

void ReportAppendFailure(AppendResult result, const char* path) {
  if (result == AppendResult::Written || result == AppendResult::Dropped) return;
  if (result == AppendResult::Denied) od_printf("\r\n`BRIGHT RED`GOPEN: ACCESS DENIED\n\r");
  char text[300];
  std::snprintf(text, sizeof text, "ERROR Opening: %s", path);
  od_log_write(text);
}
