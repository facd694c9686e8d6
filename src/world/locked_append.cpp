// Appending whole records under an exclusive OFD lock, with the retry budget of
// the shared open and a re-check of the file the path names once locked.
#include "world/locked_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "host/share_retry.h"
#include "kit/od.h"

namespace {

constexpr int kMaxRetries = 80;   // 81 attempts, as the shared open makes
constexpr int kPauseEvery = 10;   // the shared pause before retries 10, 20, ...

// Between the other attempts a millisecond, so that a queue several nodes
// write at once is not given up while each writer holds it for microseconds.
void ShortPause() {
  timespec ts{0, 1'000'000};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

bool LockExclusive(int fd) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool StillNamed(int fd, const char* path) {
  struct stat held, named;
  if (fstat(fd, &held) != 0 || lstat(path, &named) != 0) return false;
  return held.st_nlink > 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens `path` for appending; `created` tells whether this call made the file.
int OpenForAppend(const char* path, bool& created) {
  const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
  for (int tries = 0; tries < 4; ++tries) {
    int fd = open(path, flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
    fd = open(path, flags);
    if (fd >= 0) {
      created = false;
      return fd;
    }
    if (errno != ENOENT) return -1;  // removed between the two opens: again
  }
  return -1;
}

bool WriteAll(int fd, const void* bytes, size_t size) {
  ssize_t n;
  do {
    n = write(fd, bytes, size);
  } while (n < 0 && errno == EINTR);
  return n >= 0 && static_cast<size_t>(n) == size;
}

}  // namespace

AppendResult AppendLocked(const char* path, const void* bytes, size_t size,
                          const std::function<bool()>& receiver_present) {
  for (int retry = 0; retry <= kMaxRetries; ++retry) {
    if (retry > 0) {
      if (retry % kPauseEvery == 0)
        share_pause(retry);
      else
        ShortPause();
    }
    bool created = false;
    int fd = OpenForAppend(path, created);
    if (fd < 0) return AppendResult::Failed;
    if (!LockExclusive(fd)) {
      int err = errno;
      close(fd);
      if (err == EAGAIN || err == EACCES) continue;
      return AppendResult::Failed;
    }
    if (!StillNamed(fd, path)) {  // taken over or removed while we waited
      close(fd);
      continue;
    }
    if (receiver_present && !receiver_present()) {
      struct stat st;
      if (created && fstat(fd, &st) == 0 && st.st_size == 0) unlink(path);
      close(fd);
      return AppendResult::Dropped;
    }
    // One write of the whole record: a reader that takes the lock after us
    // sees all of it; with O_APPEND it lands after every earlier record.
    struct stat before;
    const bool sized = fstat(fd, &before) == 0;
    bool ok = WriteAll(fd, bytes, size);
    if (!ok && sized && ftruncate(fd, before.st_size) != 0) {
      // A torn tail stays; readers apply whole records only.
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
