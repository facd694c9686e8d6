// A caller's visit run as the host game runs it, and the report of what it
// changed in his character.
#pragma once

#include <string>
#include <vector>

#include "host/player_record.h"

// Runs the module for the caller on `node_text` (account `account_text`, or
// the node's own character when null) on the board in `dir`; `remote` writes
// a link file for a caller on COM1.  The module's exit code, or 1 when the
// visit could not start.
int Play(const char* dir, const char* node_text, const char* account_text, bool remote);

// One field of the character that differs between two readings.
struct RecordChange {
  std::string field, before, after;
};

// Every field of the record and its pack that differs from `a` to `b`, in
// record order.
std::vector<RecordChange> RecordChanges(const PlayerRecord& a, const PlayerRecord& b);
