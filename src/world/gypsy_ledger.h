// The gypsy's ledger GYPSY.DAT: the gold and gems the gypsy holds, which fees
// and dead characters' purses fill and robbers take from.
#pragma once

#include <cstdint>

// Reads the ledger: 0 and 0 when the file is missing, missing fields 0.
void ReadGypsyLedger(int32_t* gold, int16_t* gems);

// Mode 0 deposits `gold` and `gems` (a deposit that would pass 10,000,000 gold
// or 3000 gems halves that holding instead).  Other modes rob the ledger of a
// random part of each; the loot goes to `player` (robber 0, who is told) or to
// `npc` (robber 1), in memory.  The file stays locked from its read to its
// rewrite; bytes after the six it owns are kept.  True when the ledger was
// written.
bool UpdateGypsy(int32_t gold, int16_t gems, int16_t mode, int16_t robber);
