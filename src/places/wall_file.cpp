// The wall file VORNWALL.DAT: the record layout, the default sayings, the
// shared read and the exclusive read-shift-write that adds a saying.
#include "places/wall_file.h"

#include <sys/stat.h>

#include <cassert>
#include <cstdio>
#include <cstring>

#include "host/share.h"

const char* const WALL_DEFAULT_SAYINGS[WALL_DEFAULT_COUNT] = {
    "`bright yellow`Warriors wanted!  `yellow`Prove it at the Kordrum.",
    "`bright cyan`Chat with the realm at the `white`Kordrum`bright cyan`!",
    "`green`Qelvara is wide: every trail leads to a tale.",
    "`magenta`Lonely?  The Kordrum's tables are never empty.",
    "`bright red`V`red`orna`bright blue` was here!",
    "`bright white`Garmond `bright green`is a wuss...",
    "`bright magenta`Violet `green`worked here once, but now she's free!",
    "The Kordrum can be a dangerous place for weak warriors.",
};

namespace {

// Reads up to twenty records from the start of `f`; a short file leaves the
// rest empty.  Every record is NUL-bounded whatever the file holds.  Returns
// the number of bytes read.
size_t ReadRecords(FILE* f, WallRecords records) {
  std::memset(records, 0, sizeof(WallRecords));
  std::rewind(f);
  size_t got = std::fread(records, 1, sizeof(WallRecords), f);
  for (int i = 0; i < WALL_RECORDS; ++i) records[i][WALL_RECORD_SIZE - 1] = '\0';
  return got;
}

bool WriteRecords(FILE* f, const WallRecords records) {
  std::rewind(f);
  return std::fwrite(records, 1, sizeof(WallRecords), f) == sizeof(WallRecords) &&
         std::fflush(f) == 0;
}

long FileSize(FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

// Puts `text` into a record, cut to 70 bytes, the rest zeroed.
void SetRecord(char* record, const char* text) {
  std::memset(record, 0, WALL_RECORD_SIZE);
  std::strncpy(record, text, WALL_RECORD_SIZE - 1);
}

}  // namespace

void WallDefaults(WallRecords records) {
  std::memset(records, 0, sizeof(WallRecords));
  for (int i = 0; i < WALL_DEFAULT_COUNT; ++i) {
    assert(std::strlen(WALL_DEFAULT_SAYINGS[i]) < WALL_RECORD_SIZE);
    SetRecord(records[i], WALL_DEFAULT_SAYINGS[i]);
  }
}

WallLoad LoadWall(const char* path, WallRecords records) {
  if (file_exists(path)) {
    SharedFile f(gopen(path, 0, SH_DENYNO));
    if (!f) {
      std::memset(records, 0, sizeof(WallRecords));
      return WallLoad::CannotOpen;
    }
    ReadRecords(f.get(), records);
    return WallLoad::Read;
  }
  WallDefaults(records);
  SharedFile f(gopen(path, 0, SH_DENYRW));
  if (!f) return WallLoad::NotCreated;
  if (FileSize(f.get()) > 0) {
    ReadRecords(f.get(), records);  // another node made it meanwhile
    return WallLoad::Read;
  }
  return WriteRecords(f.get(), records) ? WallLoad::Created : WallLoad::NotCreated;
}

int AddWallSaying(const char* path, const char* saying, WallRecords records) {
  SharedFile f(gopen(path, 0, SH_DENYRW));
  if (!f) return -1;
  if (ReadRecords(f.get(), records) == 0) WallDefaults(records);
  std::memmove(records[1], records[0], (WALL_RECORDS - 1) * WALL_RECORD_SIZE);
  SetRecord(records[0], saying);
  return WriteRecords(f.get(), records) ? 0 : -1;
}
