// The I/O fault seam: every open, read, write and rename of the module's own
// file code goes through these calls, and a test can make the n-th one fail.
#pragma once

#include <sys/types.h>

#include <cstddef>

enum class IoOp { kOpen, kRead, kWrite, kRename };

// Makes the `n`-th call (counted from 1, from now) of `op` fail with EIO and
// no effect; n = 0 disarms.  At most one fault is armed at a time.
void InjectIoFault(IoOp op, int n);

// True once the armed fault has fired.
bool IoFaultFired();

// Disarms and forgets: no fault, nothing fired.
void ResetIoFaults();

// open(2), pread(2), pwrite(2), write(2) and rename(2), with the armed fault.
int io_open(const char* path, int flags, mode_t mode = 0);
ssize_t io_pread(int fd, void* buf, size_t size, off_t at);
ssize_t io_pwrite(int fd, const void* buf, size_t size, off_t at);
ssize_t io_write(int fd, const void* buf, size_t size);
int io_rename(const char* from, const char* to);
