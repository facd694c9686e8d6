// Test helpers for the screen and menu tests: a temporary directory per test,
// whole-file reads and writes, and archives written straight from text lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/archive_format.h"

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "uiscreens.XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // The directory as doorpath spells it: with a trailing slash.
  std::string slash() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One section: a name (or help keyword, for the help file) and its text lines.
using Section = std::pair<std::string, std::vector<std::string>>;

// The stored form of sections, CR LF line ends, as the archive tool writes.
inline std::string archive_bytes(const std::vector<Section>& sections) {
  std::string out;
  auto add = [&out](const std::string& prefix, const std::string& text) {
    std::string stored;
    EXPECT_TRUE(archive_scramble(text, stored)) << "cannot store: " << text;
    out += prefix + stored + "\r\n";
  };
  for (const Section& s : sections) {
    add("@#", s.first);
    for (const std::string& line : s.second) add("", line);
  }
  return out;
}
