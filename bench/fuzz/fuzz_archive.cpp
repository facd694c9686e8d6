// Fuzzes the stored-line reader of the screen archives and the help file: any
// bytes are read to their end without a fault, every line is bounded, and a
// line the scrambler accepts restores exactly.
#include "fuzz_check.h"
#include <cstdint>
#include <cstdio>
#include <string>

#include "ui/archive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (f == nullptr) return 0;
  std::string line;
  int lines = 0;
  while (archive_read_line(f, line)) {
    FUZZ_CHECK(!line.empty() && line.size() <= ARCHIVE_MAX_LINE);
    if (archive_is_mark(line)) line.erase(0, 2);
    archive_restore(line);
    ++lines;
  }
  std::rewind(f);
  std::string name;
  while (archive_next_mark(f, name)) {
  }
  std::fclose(f);

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string stored;
  if (archive_scramble(text, stored)) {
    std::string back = stored;
    archive_restore(back);
    FUZZ_CHECK(back == text);
    // What was stored reads back as that one line.
    std::string file = stored + "\n";
    FILE* g = fmemopen(file.data(), file.size(), "rb");
    if (g != nullptr) {
      std::string read;
      FUZZ_CHECK(archive_read_line(g, read) && read == stored);
      std::fclose(g);
    }
  }
  return 0;
}
