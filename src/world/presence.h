// Who is on which node: reading the family presence files KWO_IGMS.n and the
// Kordrum's INCHAT.n, the on-line list and the handle test.
#pragma once

#include <cstdint>

struct PresenceEntry {
  char name[21];    // NUL-terminated
  char place[40];   // NUL-terminated
  int16_t account;
};

// True when somebody is on node `n`: its KWO_IGMS.n exists and holds a whole
// record, and, when the record carries this module's title, a live process
// holds it (a file left by a killed process of ours is a ghost: nobody).  The
// record is copied to `out` when given.  A ghost file is left where it is.
bool ReadPresence(int n, PresenceEntry* out = nullptr);

// True when node `n`'s caller is in the Kordrum (its INCHAT.n exists); the
// handle (first 21 bytes, NUL-terminated) goes to `handle` when given.
bool ReadChatHandle(int n, char* handle = nullptr);

// The screen of every node and every living non-player character.
void ListOnLine();

// 0 when `handle` may be used as a Kordrum handle, -1 (after a message) when
// it is a number, in use on a node, or the name of a character.
int16_t CheckHandle(const char* handle);
