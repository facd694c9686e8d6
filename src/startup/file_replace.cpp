// Replacing a whole file safely (write a temporary file, then rename): a write
// that fails half-way never leaves a truncated configuration or add-on list.
#include "startup/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int ReplaceFileContents(const char* path, const char* data, size_t size) {
  char temp[4096];
  int fd = -1;
  // O_EXCL: never write through a name somebody else placed there.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    int n = snprintf(temp, sizeof temp, "%s.%ld.%d.tmp", path,
                     static_cast<long>(getpid()), attempt);
    if (n < 0 || static_cast<size_t>(n) >= sizeof temp) return -1;
    fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;

  struct stat old_stat;
  bool ok = true;
  if (stat(path, &old_stat) == 0 && S_ISREG(old_stat.st_mode))
    ok = fchmod(fd, old_stat.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp, path) == 0) return 0;
  unlink(temp);
  return -1;
}
