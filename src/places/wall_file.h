// The wall file VORNWALL.DAT: twenty fixed records of sayings, newest first,
// shared by every node; reading it, creating it and adding a saying.
#pragma once

#include <cstddef>

constexpr int WALL_RECORDS = 20;
constexpr size_t WALL_RECORD_SIZE = 71;  // a saying of at most 70 bytes and its NUL
constexpr size_t WALL_FILE_SIZE = WALL_RECORDS * WALL_RECORD_SIZE;
static_assert(WALL_FILE_SIZE == 1420, "the wall file is twenty 71-byte records");

constexpr const char* WALL_FILE_NAME = "VORNWALL.DAT";

// Records 1 to 20 in memory; every record is NUL-terminated within its 71 bytes.
using WallRecords = char[WALL_RECORDS][WALL_RECORD_SIZE];

// What a new wall holds: these eight sayings, then twelve empty records.
constexpr int WALL_DEFAULT_COUNT = 8;
extern const char* const WALL_DEFAULT_SAYINGS[WALL_DEFAULT_COUNT];
void WallDefaults(WallRecords records);

enum class WallLoad {
  Read,         // the existing file was read
  Created,      // there was none: the defaults were written to a new file
  NotCreated,   // there was none and none could be made: the defaults, unwritten
  CannotOpen,   // the file exists but could not be opened: records left empty
};

// Loads the wall from `path` into `records`.  A missing or empty file is
// made with the defaults under the exclusive lock, and only while it is still
// empty, so a wall another node made in the same instant is read, never
// overwritten.  The file is made whole (a temporary file renamed) or not at
// all.
WallLoad LoadWall(const char* path, WallRecords records);

// Adds `saying` (cut to 70 bytes) as the newest record: under one exclusive
// lock the file is read, its records shift down one (the oldest drops off)
// and the whole file is written back, so a saying another node adds at the
// same time is never lost.  A file that is new or empty gets the defaults
// first.  `records` receives the wall as written.  0 on success; -2 when the
// file could not be opened to be read again, -1 when it could not be written
// (either way the file is as it was: it is replaced whole, through a
// temporary file, or not at all).
int AddWallSaying(const char* path, const char* saying, WallRecords records);
