// Temporary test directories and whole-file helpers for the configuration
// program's tests.
#include "temp_dir.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornas_cfg.XXXXXX").string();
  // mkdtemp fills in the XXXXXX of the pattern's own buffer and creates the directory with a
  // unique name; failure ends the process.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) abort();
  char real[PATH_MAX];
  // The path is resolved so path() holds it without symbolic links.
  if (realpath(made, real) == nullptr) abort();
  path_ = real;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload makes a failed removal silent instead of throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file yields "<missing>", so it differs from an empty file in comparisons.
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
  // Sorting makes the result independent of directory order; each name gets a trailing space, so
  // two files give "a b ".
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& n : names) joined += n + " ";
  return joined;
}
