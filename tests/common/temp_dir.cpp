// Temporary test directories, whole-file helpers and the file-size limit
// shared by the tests.
#include "common/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TempDir::TempDir() {
  const char* tmp = std::getenv("TMPDIR");
  // A $TMPDIR of 24 bytes or more is passed over, so the made path stays short.
  std::string base = (tmp != nullptr && *tmp != '\0' && std::strlen(tmp) < 24) ? tmp : "/tmp";
  std::string pattern = base + "/vornas_test.XXXXXX";
  // mkdtemp fills in the XXXXXX in place in pattern's buffer and returns that buffer.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) abort();
  char real[PATH_MAX];
  // realpath resolves symbolic links, so path() holds none.
  if (realpath(made, real) == nullptr) abort();
  path_ = real;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The marker lets a byte comparison fail visibly instead of matching an empty file.
  if (!in) return "<missing>";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  // directory_iterator's order is unspecified, so the names are sorted to keep the listing stable.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& n : names) joined += n + " ";
  return joined;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &old_limit_) != 0) abort();
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the process;
  // the old handler is kept for the destructor.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit_;
  // Only the soft limit is lowered, and the hard limit stays, so the destructor can raise the soft
  // limit back.
  small.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) abort();
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_limit_);
  std::signal(SIGXFSZ, old_handler_);
}
