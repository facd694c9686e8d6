// Announcements: three chat lines appended to CHAT.n for the callers who sit
// in the Kordrum, which shows and empties that file.
#pragma once

#include <cstdint>
#include <string>

// Sends three 120-byte chat lines to node `target`'s CHAT file (-5 every node,
// the own node only with include_self or the echo setting; -4 nobody), to
// nodes whose caller is in the Kordrum only.  The number of nodes whose file
// took the record; a file held past the retry budget is told to the caller
// ("GOPEN: ACCESS DENIED") and the log.
int Announce(const char* line1, const char* line2, const char* line3, int16_t target,
             int16_t include_self);

// What a peer that shows CHAT.n does (the Kordrum on node n): takes the
// exclusive lock on `path`, reads the whole records, and empties the file while
// still holding the lock, so no record is shown twice or lost.  The records'
// bytes; empty when there is no file.
std::string TakeChatRecords(const char* path);
