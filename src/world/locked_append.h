// The family's append protocol for ACTION.n, CHAT.n and MAILn.DAT: one whole
// record per exclusive OFD lock, onto the file the path names right now.
#pragma once

#include <cstddef>
#include <functional>

enum class AppendResult {
  Written,  // the whole record is in the file
  Dropped,  // the receiver has gone: nothing written
  Denied,   // another process held the lock past the retry budget
  Failed,   // could not open or write
};

// Appends `size` bytes to `path` in one write:
//  1. opens for appending, never following a symlink nor blocking; anything
//     but a regular file fails.  A missing file is made, unless
//     `receiver_present` (when given) says the receiver has gone: then
//     nothing is made and the record is dropped;
//  2. takes the exclusive OFD lock and checks the path still names the locked
//     file (a receiver may have taken the queue over meanwhile), else starts
//     again with the new file (LockAndCheck and ShareRetry, share_lock.h);
//  4. when `receiver_present` is given, asks it while the lock is held; false
//     drops the record, and a file this call created stays only if someone
//     else has written to it;
//  5. writes the record, then closes (which releases the lock).  A failed
//     write leaves the file as it was, and a file this call made is removed.
AppendResult AppendLocked(const char* path, const void* bytes, size_t size,
                          const std::function<bool()>& receiver_present = nullptr);

// AppendLocked, except that a written record's file stays open and locked:
// its descriptor goes to `*held`, and closing it lets the lock go (and wakes
// a receiver watching the file).  A broadcast writes every queue so before it
// lets any go.  `*held` is untouched unless the result is Written.
AppendResult AppendLockedHeld(const char* path, const void* bytes, size_t size,
                              const std::function<bool()>& receiver_present, int* held);

// Tells the log of a failed append ("ERROR Opening: <path>") and, when another
// process held the file past the retry budget, the caller as the shared open
// does ("GOPEN: ACCESS DENIED").  Nothing for Written or Dropped.
void ReportAppendFailure(AppendResult result, const char* path);
