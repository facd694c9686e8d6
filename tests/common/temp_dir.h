// A temporary directory per test, removed with everything in it afterwards,
// whole-file helpers for byte comparisons, and a file-size limit.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>

class TempDir {
 public:
  // Made under $TMPDIR when that is short, else under /tmp: the module's path
  // buffers are small (a 60-byte host directory), so test boards need short
  // paths.  Aborts when no directory can be made.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's real path, without a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file; "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Names in a directory, sorted, each followed by a blank.
std::string ListDirectory(const std::string& path);

// While alive, a file written by this process cannot grow past `bytes`: the
// write fails (SIGXFSZ is ignored) as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_limit_;
  void (*old_handler_)(int);
};
