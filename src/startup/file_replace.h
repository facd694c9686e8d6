// Replacing a whole file safely: the new contents go to a temporary file beside
// it, which is renamed over the old one only after a complete, flushed write.
#pragma once

#include <cstddef>

// Writes `size` bytes of `data` as the new contents of `path`.  When `path` is
// a symbolic link the file it leads to is replaced and the link stays.  A
// temporary file in the target's directory is written, given the old file's
// owner, group and mode, flushed to disk and renamed over the target; on any
// failure the temporary file is removed and the old file is left as it was.
// Returns 0, or -1 with errno set (EPERM: the owner could not be kept).
int ReplaceFileContents(const char* path, const char* data, size_t size);

// Writes all `size` bytes to `fd`, retrying short writes and interrupted
// calls.  False on a write error.
bool WriteAll(int fd, const char* data, size_t size);
