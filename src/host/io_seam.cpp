// The I/O fault seam: a countdown per armed operation; unarmed, each call is
// the system call itself.
#include "host/io_seam.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

}  // namespace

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
  return fails(IoOp::kWrite) ? -1 : pwrite(fd, buf, size, at);
}

ssize_t io_write(int fd, const void* buf, size_t size) {
  return fails(IoOp::kWrite) ? -1 : write(fd, buf, size);
}

int io_rename(const char* from, const char* to) {
  return fails(IoOp::kRename) ? -1 : std::rename(from, to);
}
