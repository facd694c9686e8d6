// The gypsy's ledger GYPSY.DAT: the gold and gems the gypsy holds, which fees
// and dead characters' purses fill and robbers take from.
#pragma once

#include <cstdint>

// Reads the ledger: 0 and 0 when the file is missing, missing fields 0.
void ReadGypsyLedger(int32_t* gold, int16_t* gems);

// What an update does with the ledger (the stored mode word: 0 deposits, any
// other value robs).
enum class LedgerMode : int16_t { kDeposit = 0, kRob = 1 };
// Who takes a robbery's loot (the stored robber word).
enum class Robber : int16_t { kCaller = 0, kNpc = 1 };

// What a robbery took out of the ledger.
struct GypsyLoot {
  int32_t gold = 0;
  int16_t gems = 0;
};

// kDeposit pays `gold` and `gems` in (a deposit that would pass 10,000,000
// gold or 3000 gems halves that holding instead).  kRob takes a random part of
// each; once the ledger is written the loot is added in memory to `player`
// (kCaller) or to `npc` (kNpc) and copied to `loot` when given.  The file stays
// locked from its read to its rewrite; bytes after the six it owns are kept.
// Prints nothing (the caller shows the loot once his record is written, with
// ShowGypsyLoot).  True when the ledger was written; false changes nothing.
bool UpdateGypsy(int32_t gold, int16_t gems, LedgerMode mode, Robber robber = Robber::kCaller,
                 GypsyLoot* loot = nullptr);

// "You successfully took N gold and M gems!" for the caller's robbery.
void ShowGypsyLoot(const GypsyLoot& loot);
