// Opening a screen archive or help file for reading: absent files are silent,
// present ones are opened through the retrying shared open with deny-write.
#pragma once

#include "host/share.h"

// The open archive at `path`, or an empty handle when the file is absent or
// the open failed.  Closing it releases the lock.
inline SharedFile open_archive(const char* path) {
  return SharedFile(file_exists(path) ? myopen(path, "rb", SH_MY_DENYWR) : nullptr);
}
