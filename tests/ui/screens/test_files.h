// Test helpers for the screen tests: whole-file reads and writes by path, and
// archives written straight from text lines (TempDir is common/temp_dir.h).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "ui/archive_format.h"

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
