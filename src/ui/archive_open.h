// Opening a screen archive or help file for reading: absent files are silent,
// present ones are opened through the retrying shared open with deny-write,
// and the scan that follows ends at a hang-up.
#pragma once

#include <sys/stat.h>

#include "host/share.h"
#include "kit/session.h"
#include "ui/archive_format.h"

// The open archive at `path`, or an empty handle when the file is absent or
// the open failed.  Closing it releases the lock.
inline SharedFile open_archive(const char* path) {
  archive_set_stop(session_hung_up);  // a hang-up ends every scan
  // Anything in the archive's place is opened (and a directory or a FIFO
  // refused with a word); only a missing archive is silent.
  struct stat st;
  return SharedFile(stat(path, &st) == 0 ? myopen(path, "rb", SH_MY_DENYWR) : nullptr);
}
