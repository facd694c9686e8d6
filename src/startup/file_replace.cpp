// Replacing a whole file safely (write a temporary file, then rename): a write
// that fails half-way never leaves a truncated configuration or add-on list.
#include "startup/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/io_seam.h"

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = io_write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

namespace {

// The file a name finally leads to: `path` itself, or the end of its chain of
// symbolic links (which may not exist yet).  False when the chain is too long.
bool FinalTarget(const char* path, std::string* out) {
  std::string name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = name;
      return true;
    }
    char link[4096];
    ssize_t n = readlink(name.c_str(), link, sizeof link - 1);
    if (n <= 0) return false;
    link[n] = '\0';
    if (link[0] == '/') {
      name = link;
    } else {
      size_t slash = name.rfind('/');
      name = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + link;
    }
  }
  errno = ELOOP;
  return false;
}

}  // namespace

int ReplaceFileContents(const char* link_path, const char* data, size_t size) {
  std::string target;
  if (!FinalTarget(link_path, &target)) return -1;
  const char* path = target.c_str();
  char temp[4096];
  int fd = -1;
  // O_EXCL: never write through a name somebody else placed there.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    int n = snprintf(temp, sizeof temp, "%s.%ld.%d.tmp", path,
                     static_cast<long>(getpid()), attempt);
    if (n < 0 || static_cast<size_t>(n) >= sizeof temp) return -1;
    fd = io_open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;

  // The new file is the old one's: same owner and group (else every node run
  // by the board's user may lose it to whoever saved), same mode.  Ownership
  // first, as a change of owner clears the set-id bits.
  struct stat old_stat, new_stat;
  bool ok = true;
  if (stat(path, &old_stat) == 0 && S_ISREG(old_stat.st_mode)) {
    ok = fstat(fd, &new_stat) == 0;
    if (ok && (new_stat.st_uid != old_stat.st_uid || new_stat.st_gid != old_stat.st_gid))
      ok = fchown(fd, old_stat.st_uid, old_stat.st_gid) == 0;
    ok = ok && fchmod(fd, old_stat.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, data, size) && fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && io_rename(temp, path) == 0) return 0;
  if (ok) saved = errno;
  unlink(temp);
  errno = saved;
  return -1;
}
