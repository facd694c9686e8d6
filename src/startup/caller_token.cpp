// The Kordrum's one-time caller token: a random secret the Kordrum leaves in a
// private node file, checked and used up when it starts this module.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "startup/startup.h"

namespace {

constexpr size_t kTokenLength = 2 * CALLER_TOKEN_PART;

}  // namespace

bool CallerTokenPath(const char* dir, const char* node_text, char* out, size_t cap) {
  // The directory is joined to the name with no separator in between, so `dir` must already end in
  // one. The result is false when snprintf fails or `cap` would cut the path.
  int n = std::snprintf(out, cap, "%sKWO_TOKN.%s", dir, node_text);
  return n > 0 && static_cast<size_t>(n) < cap;
}

int CreateCallerToken(const char* dir, const char* node_text, char* part1, char* part2) {
  char path[512];
  if (!CallerTokenPath(dir, node_text, path, sizeof path)) return -1;
  unsigned char secret[kTokenLength / 2];
  if (getrandom(secret, sizeof secret, 0) != static_cast<ssize_t>(sizeof secret)) return -1;
  char text[kTokenLength + 1];
  for (size_t i = 0; i < sizeof secret; ++i) {
    // Each random byte becomes two hex digits. The size 3 leaves room for snprintf's NUL, which
    // the next pair overwrites and the last one ends `text` with.
    std::snprintf(text + 2 * i, 3, "%02x", secret[i]);
  }
  // Any old token goes first, so the O_EXCL open makes a new file; if something has taken the name
  // again by then, the open fails rather than writing through it.
  unlink(path);
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  bool ok = write(fd, text, kTokenLength) == static_cast<ssize_t>(kTokenLength);
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(path);
    return -1;
  }
  std::memcpy(part1, text, CALLER_TOKEN_PART);
  part1[CALLER_TOKEN_PART] = '\0';
  std::memcpy(part2, text + CALLER_TOKEN_PART, CALLER_TOKEN_PART);
  part2[CALLER_TOKEN_PART] = '\0';
  return 0;
}

bool VerifyCallerToken(const char* dir, const char* node_text, const char* part1,
                       const char* part2) {
  char path[512];
  if (!CallerTokenPath(dir, node_text, path, sizeof path)) return false;
  // O_NONBLOCK keeps the open from waiting when the name is a FIFO.
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) unlink(path);  // a link or something else in the token's place
    return false;
  }
  char stored[kTokenLength + 2] = {};
  ssize_t got = -1;
  struct stat st;
  // The token counts only if it is a regular file owned by this effective user with no group or
  // other permission bits.
  bool trusted = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                 (st.st_mode & 077) == 0;
  // Reading one byte past a token lets a longer file be told apart: a token followed by "\n" trims
  // back to kTokenLength, but any other extra byte fails.
  if (trusted) got = read(fd, stored, sizeof stored - 1);
  close(fd);
  unlink(path);  // used up, whatever the outcome
  if (!trusted || got < 0) return false;
  size_t n = static_cast<size_t>(got);
  while (n > 0 && (stored[n - 1] == '\n' || stored[n - 1] == '\r')) --n;
  if (n != kTokenLength) return false;
  if (std::strlen(part1) != CALLER_TOKEN_PART || std::strlen(part2) != CALLER_TOKEN_PART) {
    return false;
  }
  // Every character is compared, with no early exit, so the time taken does not depend on where a
  // mismatch lies.
  unsigned char diff = 0;
  for (size_t i = 0; i < CALLER_TOKEN_PART; ++i) {
    diff |= static_cast<unsigned char>(stored[i] ^ part1[i]);
    diff |= static_cast<unsigned char>(stored[CALLER_TOKEN_PART + i] ^ part2[i]);
  }
  return diff == 0;
}
