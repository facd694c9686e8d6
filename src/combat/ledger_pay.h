// Payments into the gypsy's ledger from deaths and killed non-player
// characters: only what is above zero is paid.
#pragma once

#include <cstdint>

// Deposits `gold` and `gems` into the ledger; amounts below zero count as 0
// and nothing is written when both are 0.  False when the ledger could not be
// written.
bool PayLedger(int32_t gold, int16_t gems);
