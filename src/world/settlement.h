// Settling a payment: decided amounts for the caller, non-player records and
// the gypsy's ledger written in one fixed order before anything is shown, and
// the stake a game holds for the caller while its outcome is open.
#pragma once

#include <cstdint>

// Every change of gold follows one order: decide, write, show.  A game or a
// purchase first decides every amount, then calls Settle, and only then shows
// the caller what happened.  Settle prints nothing and takes no key, so no
// lock is ever held while the caller is shown something.
//
// Write order (each step one record, written whole):
//   1. the caller's record (PLAYER.DAT and PLAYERS.INV);
//   2. each non-player record, in the order given (NPC.DAT), each read again
//      and changed under the file's lock;
//   3. the gypsy's ledger (GYPSY.DAT), under its lock.
// What a crash between two writes leaves behind: the steps before it are on
// disk, the steps after it are not.  The caller's record goes first, so a
// crash never leaves the caller better off than the decision; what the
// house's side (opponents, ledger) misses of this one payment is lost to the
// house.  A crash before step 1 leaves every file as it was before the
// payment, with any open stake still the caller's (see HoldStake).

// A decided change to one non-player character's record.
struct NpcChange {
  int16_t account = -1;  // record number in NPC.DAT
  const char* name = nullptr;  // whose record it must still be (compared
                               // without regard to case); another character
                               // in that place is left alone
  int64_t gold = 0;            // change of gold on hand
  int64_t bank = 0;            // change of gold in the bank
  // Filled by Settle: the record's gold and bank as written.
  int32_t gold_now = 0;
  int32_t bank_now = 0;
};

inline constexpr int kMaxNpcChanges = 8;

struct Settlement {
  int64_t stake = 0;        // the held stake this payment decides (it leaves the hold)
  int64_t caller_gold = 0;  // change of the caller's gold on hand
  int64_t caller_bank = 0;  // change of the caller's bank
  NpcChange npcs[kMaxNpcChanges];
  int npc_count = 0;
  int32_t ledger_gold = 0;  // deposited into the gypsy's ledger (0 = not touched)
  int16_t ledger_gems = 0;
};

enum class SettleStatus : uint8_t {
  kWritten,           // every record of the settlement is on disk
  kCallerUnwritten,   // step 1 failed: nothing was written (memory holds the change)
  kNpcUnwritten,      // a non-player record could not be read or written
  kLedgerUnwritten,   // the ledger could not be written
};

// Applies the settlement to `player` in memory (amounts clamped to the 32-bit
// gold fields; what does not fit is not paid) and writes the records in the
// order above.  Returns the first step that failed, or kWritten.  After a
// failed step the later steps are still attempted: each file that can take
// its part does.
SettleStatus Settle(Settlement& s);

// One non-player record changed by `c` under NPC.DAT's lock, read afresh
// first (a zero change only reads it): false when the file or record cannot
// be read or written, or the place holds another character now.  Fills
// `c.gold_now` and `c.bank_now` from the record as written.  His purse never
// goes below zero: a loss beyond his gold on hand is taken from his bank, and
// what the bank lacks is the house's (the card tables refill a broke
// opponent from the house, and two tables may have played him at once).
bool ChangeNpcPurse(NpcChange& c);

// Takes `amount` from the caller's gold on hand for a game whose outcome is
// not decided yet.  The stake stays the caller's on disk until a settlement
// decides it (see SetGoldInPlay): a node killed or a line dropped before the
// decision gives back exactly what was held, and after the decision nothing is
// undone.
void HoldStake(int64_t amount);

// Gold held for open games.
int64_t HeldStake();

// The caller died: a held stake is lost as death takes the pouch.  The death
// check calls this before it takes the pouch.
void ForfeitStake();
