// GetData: skips to a random entry of a scrambled text file and restores its
// first one or two lines with the screen archive's unscrambling.
#include "world/get_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/share.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "ui/archive_format.h"
#include "ui/menus.h"

namespace {

// One text line without its line end (LF or CR LF); false at end of file.
// A line is kept up to ARCHIVE_MAX_LINE bytes; one that runs on past
// ARCHIVE_LINE_BUDGET ends the file (no data file of ours holds such a line).
bool ReadTextLine(FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  long budget = ARCHIVE_LINE_BUDGET;
  while ((c = std::fgetc(f)) != EOF) {
    if (--budget < 0) {
      std::fseek(f, 0, SEEK_END);
      line.clear();
      return false;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < ARCHIVE_MAX_LINE) line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void Restore(const std::string& stored, char* out) {
  std::string text = stored;
  archive_restore(text);
  // The buffers hold 256 bytes; a longer entry is cut.
  size_t n = text.size() < 255 ? text.size() : 255;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

int16_t GetData(const char* file_name, char* first_line, char* second_line,
                int16_t lines_per_entry, int16_t entries) {
  std::string path = std::string(doorpath) + file_name;
  SharedFile f(file_exists(path.c_str()) ? myopen(path.c_str(), "rb", SH_MY_DENYWR) : nullptr);
  if (!f) {
    od_printf("ERROR: Opening %s\n\r", path.c_str());
    od_log_write("ERROR: Opening encrypted data file.");
    Pause();
    return 0;
  }
  const int k = entries > 0 ? g_rand(static_cast<int16_t>(entries - 1)) : 0;
  std::string line;
  for (long skip = static_cast<long>(k) * lines_per_entry; skip > 0; --skip)
    if (!ReadTextLine(f.get(), line)) break;
  ReadTextLine(f.get(), line);
  Restore(line, first_line);
  if (lines_per_entry > 1) {
    ReadTextLine(f.get(), line);
    Restore(line, second_line);
  }
  return 1;
}
