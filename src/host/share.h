// Retrying shared opens: every shared file of the board is opened through
// gopen or myopen, which wait out another node's brief hold on the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

// Sharing classes of gopen.
constexpr int SH_DENYWR = 1;     // read only, deny writers (record and text readers)
constexpr int SH_DENYNO = 0x40;  // read only, deny none
constexpr int SH_DENYRW = 0x10;  // read and write, deny everybody (writers)
// myopen's sharing argument.
constexpr int SH_MY_DENYRW = 0x10;
constexpr int SH_MY_DENYWR = 0x20;

// Open flags for gopen's access argument (kept for the callers' sake; files are
// always binary here).
constexpr int G_APPEND = 0x0008;

// Opens `path`, creating it empty when missing, with whole-file OFD locks:
// SH_DENYWR and SH_DENYNO take a read lock (so a deny-none reader never sees a
// half-rewritten file), SH_DENYRW a write lock.  A refused lock is retried on
// the shared schedule (share_lock.h: 81 attempts, a pause before retries 10,
// 20, ..., 80); the collision and access-denied messages go to the caller.
// Once the lock is held, and after every refusal, the path must still name
// the same file (else the open is tried afresh on the file it names now).
// Anything but a regular file (a FIFO, a directory, a device) is refused at
// once and logged, as is a file without permission.  The lock lives as long
// as the stream; fclose releases it.  Null on failure (errno tells); paths of
// SHARE_PATH_MAX characters or more are refused.
FILE* gopen(const char* path, int access, int sharing_class);

// Opens `path` with a C stream mode ("rb", "r+b", "w", "a+b", "rt"...).  Mode
// "r+" on a missing file creates it.  "w" modes lock before they truncate.
// A descriptor that may write takes the write lock, a read-only one the read
// lock; sharing SH_DENYNO takes the read lock (on a readable descriptor).
// Every failure is retried on gopen's schedule, except one no retry can cure
// (no permission, not a regular file: logged once) and, after a hang-up, any
// but a refused lock.  On final failure shows "FILE OPEN: ACCESS DENIED".
// Null on failure.
FILE* myopen(const char* path, const char* mode, int sharing);

// True when `path` names an existing file.
bool file_exists(const char* path);

// Paths handed to gopen and myopen must be shorter than this; longer ones are
// refused (null), never truncated.
constexpr size_t SHARE_PATH_MAX = 128;

// Owns a stream from gopen or myopen: closing it releases the lock.
struct SharedFileCloser {
  void operator()(FILE* f) const {
    if (f != nullptr) fclose(f);
  }
};
using SharedFile = std::unique_ptr<FILE, SharedFileCloser>;
