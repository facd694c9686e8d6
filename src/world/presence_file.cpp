// Writing the family presence file KWO_IGMS.n whole, and the shared lock a
// visit keeps on it so that other nodes can tell a live caller from a ghost.
#include "world/presence_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/io_seam.h"
#include "host/little_endian.h"
#include "host/share_lock.h"
#include "host/state.h"

static_assert(PRESENCE_RECORD_SIZE == 21 + 40 + 2, "presence record is 63 bytes");

namespace {

int held_fd = -1;        // the own presence file, read-locked for the visit
std::string held_path;
int claim_fd = -1;       // the node's presence file, write-locked while starting
std::string claim_path;
bool claim_made = false;  // the claim made the (empty) file itself

void PutText(uint8_t* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text, n);
}

bool Lock(int fd, short type, int cmd) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  return fcntl(fd, cmd, &fl) == 0;
}

}  // namespace

void EncodePresence(const char* name, const char* place, int16_t account,
                    uint8_t out[PRESENCE_RECORD_SIZE]) {
  PutText(out, 21, name);
  PutText(out + 21, 40, place);
  ByteWriter{out + 61}.i16(account);
}

int WritePresenceFile(const char* path, const char* name, const char* place, int16_t account) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence(name, place, account, record);
  if (held_fd >= 0) {  // a file written before stays; only one is held
    close(held_fd);
    held_fd = -1;
  }

  std::string temp = std::string(path) + ".tmp";
  unlink(temp.c_str());
  int fd = io_open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // The lock is taken before the file gets its name, so no reader ever finds
  // it unheld while this process lives.
  bool ok = Lock(fd, F_RDLCK, F_OFD_SETLK) &&
            io_write(fd, record, sizeof record) == static_cast<ssize_t>(sizeof record) &&
            fsync(fd) == 0 && io_rename(temp.c_str(), path) == 0;
  if (!ok) {
    close(fd);
    unlink(temp.c_str());
    return -1;
  }
  held_fd = fd;
  held_path = path;
  if (claim_fd >= 0 && claim_path == path) {  // the claimed file is replaced now
    close(claim_fd);
    claim_fd = -1;
    claim_path.clear();
  }
  return 0;
}

void ReleasePresenceFile() {
  ReleasePresenceClaim();
  if (held_fd < 0) return;
  struct stat held, named;
  if (fstat(held_fd, &held) == 0 && lstat(held_path.c_str(), &named) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
    unlink(held_path.c_str());
  }
  close(held_fd);
  held_fd = -1;
  held_path.clear();
}

namespace {

// Reads the record at the head of the open file; the bytes read.
size_t ReadRecord(int fd, uint8_t (&record)[PRESENCE_RECORD_SIZE]) {
  std::memset(record, 0, sizeof record);
  size_t got = 0;
  while (got < sizeof record) {
    ssize_t n = read(fd, record + got, sizeof record - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

bool Titled(const uint8_t (&record)[PRESENCE_RECORD_SIZE], const char* title) {
  return strncmp(reinterpret_cast<const char*>(record) + 21, title, 40) == 0;
}

// Opens another node's presence file for reading, never following a link nor
// blocking (a FIFO in its place must not stop the reader, at exit least of
// all).  What kind of file it is, is asked only when its record is not a
// whole one of ours (see ReadOccupant): a scan of every node on a large board
// then costs one look less per node.
int OpenPresence(const char* path) {
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) LogRefusedFile(path, errno);  // a symbolic link
  return fd;
}

// Reads the record of an open presence file; false (and the file logged when
// it is no regular file) unless a whole record came from a regular file.  A
// whole record titled `ours` is trusted to come from one: the lock check that
// follows tells a live caller of ours from anything else.
bool ReadOccupant(int fd, const char* path, const char* ours,
                  uint8_t (&record)[PRESENCE_RECORD_SIZE]) {
  const bool whole = ReadRecord(fd, record) == sizeof record;
  if (whole && Titled(record, ours)) return true;
  if (!IsRegularFile(fd)) {
    LogRefusedFile(path, errno);
    return false;
  }
  return whole;
}

bool SomebodyHolds(int fd) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

}  // namespace

bool PresenceHeldLive(const char* path, const char* title) {
  int fd = OpenPresence(path);
  if (fd < 0) return false;
  uint8_t record[PRESENCE_RECORD_SIZE];
  bool held = ReadOccupant(fd, path, title, record) && Titled(record, title) && SomebodyHolds(fd);
  close(fd);
  return held;
}

bool PresenceFileOccupied(const char* path, uint8_t (*record_out)[PRESENCE_RECORD_SIZE]) {
  int fd = OpenPresence(path);
  if (fd < 0) return false;
  uint8_t record[PRESENCE_RECORD_SIZE];
  bool occupied = ReadOccupant(fd, path, PROGRAM_NAME, record) &&
                  (!Titled(record, PROGRAM_NAME) || SomebodyHolds(fd));
  close(fd);
  if (occupied && record_out != nullptr) std::memcpy(*record_out, record, sizeof record);
  return occupied;
}

NodeClaim ClaimPresence(const char* path) {
  ReleasePresenceClaim();
  // The path may be replaced (a visit writing its file) or removed (a visit
  // ending) between the open and the lock: then look again.
  constexpr int kAttempts = 50;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    bool made = true;
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      fd = open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
    }
    if (fd < 0) return NodeClaim::kUnclaimed;
    if (!IsRegularFile(fd)) {
      LogRefusedFile(path, errno);
      close(fd);
      return NodeClaim::kUnclaimed;
    }
    if (!Lock(fd, F_WRLCK, F_OFD_SETLK)) {
      const int why = errno;
      close(fd);
      if (why == EAGAIN || why == EACCES) return NodeClaim::kBusy;
      return NodeClaim::kUnclaimed;
    }
    struct stat held, named;
    if (fstat(fd, &held) == 0 && lstat(path, &named) == 0 && held.st_nlink > 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      claim_fd = fd;
      claim_path = path;
      claim_made = made;
      return NodeClaim::kClaimed;
    }
    close(fd);
  }
  return NodeClaim::kBusy;
}

void ReleasePresenceClaim() {
  if (claim_fd < 0) return;
  struct stat held, named;
  if (claim_made && fstat(claim_fd, &held) == 0 && held.st_size == 0 &&
      lstat(claim_path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    unlink(claim_path.c_str());
  }
  close(claim_fd);
  claim_fd = -1;
  claim_path.clear();
}
