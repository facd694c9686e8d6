// Opening a screen archive or help file for reading: absent files are silent,
// present ones are opened through the retrying shared open with deny-write.
#pragma once

#include <cstdio>

#include "host/share.h"

// Owns one archive stream for the length of a scan.
class ArchiveFile {
 public:
  // Opens `path`; is_open() is false when the file is absent or the open failed.
  explicit ArchiveFile(const char* path)
      : f_(file_exists(path) ? myopen(path, "rb", SH_MY_DENYWR) : nullptr) {}
  ~ArchiveFile() {
    if (f_ != nullptr) fclose(f_);
  }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool is_open() const { return f_ != nullptr; }
  FILE* get() const { return f_; }

 private:
  FILE* f_;
};
