// The family presence file KWO_IGMS.n: the 63-byte record that says who is on
// a node, and its writing at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t PRESENCE_RECORD_SIZE = 63;

// Encodes the record: name (21 bytes), place (40 bytes), each NUL-terminated
// and zero-padded (cut to fit), then the account as 16-bit little-endian.
void EncodePresence(const char* name, const char* place, int16_t account,
                    uint8_t out[PRESENCE_RECORD_SIZE]);

// Deletes `path` if present and creates it anew, exclusively locked, with the
// record.  0, or -1 when it cannot be created or written completely (nothing
// is left behind then).
int WritePresenceFile(const char* path, const char* name, const char* place, int16_t account);
