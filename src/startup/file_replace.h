// Replacing a whole file safely: the new contents go to a temporary file beside
// it, which is renamed over the old one only after a complete, flushed write.
#pragma once

#include <cstddef>

// Writes `size` bytes of `data` as the new contents of `path`.  A temporary
// file in the same directory is written, flushed to disk and renamed over
// `path`; on any failure the temporary file is removed and `path` is left as it
// was.  An existing file's permission bits are kept.  Returns 0 or -1.
int ReplaceFileContents(const char* path, const char* data, size_t size);

// Writes all `size` bytes to `fd`, retrying short writes and interrupted
// calls.  False on a write error.
bool WriteAll(int fd, const char* data, size_t size);
