// The I/O fault seam: a countdown per armed operation; unarmed, each call is
// the system call itself.
#include "host/io_seam.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

IoOp armed_op = IoOp::kOpen;
int countdown = 0;  // calls of armed_op left before the failing one; 0 = unarmed
bool fired = false;

// True when this call of `op` is the one to fail.
bool fails(IoOp op) {
  if (countdown == 0 || op != armed_op) return false;
  if (--countdown > 0) return false;
  fired = true;
  errno = EIO;
  return true;
}

// Writes left before the one the process stops at; 0 = never.  -1 until the
// environment has been looked at.
long writes_before_stop = -1;

// Called before every write: stops the process when this is the armed one.
void count_write() {
  if (writes_before_stop < 0) {
    const char* armed = std::getenv(kStopAtWriteVariable);
    writes_before_stop = armed != nullptr ? std::strtol(armed, nullptr, 10) : 0;
    if (writes_before_stop < 0) writes_before_stop = 0;
  }
  if (writes_before_stop == 0) return;
  if (--writes_before_stop > 0) return;
  raise(SIGKILL);
}

}  // namespace

void StopAtWrite(int n) { writes_before_stop = n > 0 ? n : 0; }

void InjectIoFault(IoOp op, int n) {
  armed_op = op;
  countdown = n > 0 ? n : 0;
  fired = false;
}

bool IoFaultFired() { return fired; }

void ResetIoFaults() { InjectIoFault(IoOp::kOpen, 0); }

int io_open(const char* path, int flags, mode_t mode) {
  return fails(IoOp::kOpen) ? -1 : open(path, flags, mode);
}

ssize_t io_pread(int fd, void* buf, size_t size, off_t at) {
  return fails(IoOp::kRead) ? -1 : pread(fd, buf, size, at);
}

ssize_t io_pwrite(int fd, const void* buf, size_t size, off_t at) {
  count_write();
  return fails(IoOp::kWrite) ? -1 : pwrite(fd, buf, size, at);
}

ssize_t io_write(int fd, const void* buf, size_t size) {
  count_write();
  return fails(IoOp::kWrite) ? -1 : write(fd, buf, size);
}

int io_rename(const char* from, const char* to) {
  return fails(IoOp::kRename) ? -1 : std::rename(from, to);
}
