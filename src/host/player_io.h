// Reading and writing character records in the host player file, the
// non-player file and the inter-board files, with their side files.
#pragma once

#include <cstdint>

#include "host/player_record.h"
#include "host/record_files.h"  // the file selectors kPlayerFile, kNpcFile ...

// Fills `record` from the file chosen by `selector` (0 host PLAYER.DAT, 1
// NPC.DAT, other values the inter-board files) and its side file; also
// refreshes `currentday`.  account, is_npc and (other boards) bbs are set
// first; a character from this board's own files gets bbs = thisbbs.
// -1 when the record could not be read: its file is missing or cannot be
// opened, or does not hold the whole record (negative or past the end: the
// invalid-account message).  Then nothing else of `record` changes, so it is
// never half one character and half another.  Also -1, with the record read,
// when the description file of another board cannot be opened; the side
// fields in memory then stay as they were.  0 otherwise.  An inventory file
// that exists but cannot be opened gives the default side fields in memory.
// In both cases the writer leaves that side record alone until the record has
// been read again.  A short description record leaves the fields it does not
// reach (the counters) as they were.
int16_t GetPlayerInfo(PlayerRecord& record, int16_t account, int16_t selector);

// What a record read found; GetPlayerInfo's result is made from it.
enum class RecordRead {
  kRead,            // the record and its side record (or the side defaults)
  kReadSideUnread,  // the record; its side file could not be opened
  kNotRead,         // nothing: the record file is missing, cannot be opened or
                    // does not hold the whole record
};

// GetPlayerInfo's read, with its messages, telling which case it was.
RecordRead ReadPlayerRecord(PlayerRecord& record, int16_t account, int16_t selector);

// Writes `record` back to the file chosen by `selector`, with its side file,
// after making sure CURRENT.DAY holds a day.  Writes nothing at all for a
// negative account.  Selector 0 refuses non-player characters (with a log
// block) and never creates or extends the host's PLAYER.DAT.  True when the
// record (and its side record, where it has one to write) reached its file.
//
// The record and its side record are two writes; `order` says which goes
// first, so that a node killed between them loses the change rather than
// makes it.  kRecordFirst suits a purchase (the gold is taken before the item
// is packed); kSideFirst suits using up what the pack holds (the potion or the
// reagents are gone before their effect is stored).
enum class WriteOrder { kRecordFirst, kSideFirst };
bool WritePlayerInfo(PlayerRecord& record, int16_t account, int16_t selector,
                     WriteOrder order = WriteOrder::kRecordFirst);

// Gold the caller has staked on a game whose outcome is not decided yet.  It
// is out of `player.gold` in memory but still his on disk: every write of the
// caller's own record (selector 0, `player.account`) adds it to the gold
// written, so a node that dies before the decision leaves the record as it
// was before the stake.  The settlement helper (world/settlement.h) keeps it;
// nothing else should set it.
void SetGoldInPlay(int64_t amount);
int64_t GoldInPlay();

// What must never reach the disk of the caller's record (the temporary
// bonuses of spells, which the combat layer owns): a routine that takes it off
// a copy.  Every write of `player` to the host player file writes that copy.
// Null (the start) writes the record as it is.
using StoredCallerView = void (*)(PlayerRecord& copy);
void SetStoredCallerView(StoredCallerView view);

// `text` without colour codes (a backquote and the character after it), in a
// shared static buffer valid until the next call.
char* strip(const char* text);

// Non-zero when `pattern` occurs in `text`, compared without regard to case.
int g_strstr(const char* text, const char* pattern);
