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

// Crash tests: the process stops dead, as kill -9 would stop it (SIGKILL to
// itself: no exit hook, no buffer flushed, no lock let go in order), just
// before the `n`-th write (counted from 1, from now) of any file through the
// seam; n = 0 disarms.  Writes are io_pwrite and io_write calls.
void StopAtWrite(int n);

// The environment variable that arms StopAtWrite when the process starts
// (read at the seam's first write).  It is meant for the test suite alone:
// its name says so, and unless it is set to a number above 0 it does nothing,
// so a sysop's board is never affected.
inline constexpr const char* kStopAtWriteVariable = "VORNAS_TEST_STOP_AT_WRITE";

// open(2), pread(2), pwrite(2), write(2) and rename(2), with the armed fault.
int io_open(const char* path, int flags, mode_t mode = 0);
ssize_t io_pread(int fd, void* buf, size_t size, off_t at);
ssize_t io_pwrite(int fd, const void* buf, size_t size, off_t at);
ssize_t io_write(int fd, const void* buf, size_t size);
int io_rename(const char* from, const char* to);
