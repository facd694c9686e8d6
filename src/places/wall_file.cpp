// The wall file VORNWALL.DAT: the record layout, the default sayings, the
// shared read and the exclusive read-shift-write that adds a saying.
#include "places/wall_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/io_seam.h"
#include "host/share.h"
#include "host/share_lock.h"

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

// Writes the whole wall to a fresh file beside `path` and renames it over
// `path`: the wall is replaced whole or not at all (a full disk leaves it as
// it was).  The caller holds the exclusive lock on the old file; a node
// waiting for it finds the name moved on and opens the new one.
bool WriteWhole(const char* path, const WallRecords records) {
  const std::string temp = std::string(path) + "." + std::to_string(getpid());
  unlink(temp.c_str());  // left by a crash of an earlier process of this number
  const int fd = io_open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = io_write(fd, records, sizeof(WallRecords)) == static_cast<ssize_t>(sizeof(WallRecords));
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && io_rename(temp.c_str(), path) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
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

// A wall file this process made and could not fill goes again (under its
// lock): an empty wall reads as a new one anyway.
void RemoveIfEmpty(FILE* f, const char* path) {
  if (FileSize(f) == 0 && StillNamed(fileno(f), path, PathRule::kFollow)) unlink(path);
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
    if (FileSize(f.get()) != 0) {
      ReadRecords(f.get(), records);
      return WallLoad::Read;
    }
    // An empty file holds no wall (a write that failed before we wrote
    // walls whole): it counts as none.
  }
  WallDefaults(records);
  SharedFile f(gopen(path, 0, SH_DENYRW));
  if (!f) return WallLoad::NotCreated;
  if (FileSize(f.get()) > 0) {
    ReadRecords(f.get(), records);  // another node made it meanwhile
    return WallLoad::Read;
  }
  if (WriteWhole(path, records)) return WallLoad::Created;
  RemoveIfEmpty(f.get(), path);
  return WallLoad::NotCreated;
}

int AddWallSaying(const char* path, const char* saying, WallRecords records) {
  SharedFile f(gopen(path, 0, SH_DENYRW));
  if (!f) return -2;
  if (ReadRecords(f.get(), records) == 0) WallDefaults(records);
  std::memmove(records[1], records[0], (WALL_RECORDS - 1) * WALL_RECORD_SIZE);
  SetRecord(records[0], saying);
  if (WriteWhole(path, records)) return 0;
  RemoveIfEmpty(f.get(), path);
  return -1;
}
