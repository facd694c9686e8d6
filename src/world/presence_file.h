// The family presence file KWO_IGMS.n: the 63-byte record that says who is on
// a node, its writing at start-up and the lock the visit holds on it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t PRESENCE_RECORD_SIZE = 63;

// Encodes the record: name (21 bytes), place (40 bytes), each NUL-terminated
// and zero-padded (cut to fit), then the account as 16-bit little-endian.
void EncodePresence(const char* name, const char* place, int16_t account,
                    uint8_t out[PRESENCE_RECORD_SIZE]);

// Writes the record whole: a temporary file beside `path`, renamed over it, so
// a reader never sees a part.  The process then holds a shared OFD lock on the
// file until ReleasePresenceFile, the sign that a live process owns it.  0, or
// -1 when it cannot be written (nothing is left behind then).
int WritePresenceFile(const char* path, const char* name, const char* place, int16_t account);

// Deletes the file written by WritePresenceFile (if it is still the one this
// process wrote) and lets go of its lock.  Safe to call when none is held.
void ReleasePresenceFile();

// True when `path` is a presence file of this module (its place is `title`)
// that a live process holds: the node is taken.
bool PresenceHeldLive(const char* path, const char* title);

// One process per node, decided in one step: a start takes an exclusive lock
// on the node's presence file at `path` (making it empty when there is none).
// A live visit's shared lock, or another start's claim, refuses it (kBusy), so
// of two starts at once exactly one goes on.  The claim lasts until
// WritePresenceFile puts the visit's own file in its place, or
// ReleasePresenceClaim.  kUnclaimed: the file cannot be opened for writing or
// locked here (another user's file, no locks); nothing is decided then.
enum class NodeClaim { kClaimed, kBusy, kUnclaimed };
NodeClaim ClaimPresence(const char* path);

// Gives up the claim of a start that does not go on; the empty file it made
// goes with it.  Safe to call when none is held.
void ReleasePresenceClaim();

// True when the presence file at `path` says somebody is on its node: it
// holds a whole record and, when the record carries this module's title, a
// live process holds it (a file left by a killed process of ours is nobody;
// another module's file keeps the plain rule).  The record goes to `record`
// when given.
bool PresenceFileOccupied(const char* path, uint8_t (*record)[PRESENCE_RECORD_SIZE] = nullptr);
