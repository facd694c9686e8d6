// Payments into the gypsy's ledger from deaths, curses and killed non-player
// characters: only what is above zero is paid.
#pragma once

#include <cstdint>

// Deposits `gold` and `gems` into the ledger; amounts below zero count as 0
// and nothing is written when both are 0.  False when the ledger could not be
// written.
bool PayLedger(int32_t gold, int16_t gems);

// What Minerva is paid by the caller: `gold` and `bank` leave him,
// `ledger_gold` and `gems` reach her ledger, written by the settlement helper
// (the caller's record first, then the ledger) before anything of it is
// shown.  Gems leaving the caller are taken off by the one who calls.
void PayMinerva(int32_t gold, int32_t bank, int32_t ledger_gold, int16_t gems);
