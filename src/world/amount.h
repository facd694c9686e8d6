// The amount prompt that pays: an amount of gold or gems read from the caller
// and taken from his record, which is written before anything else is shown.
#pragma once

#include <cstdint>

// What GetAmount's amount is taken from.
enum class AmountKind : int { kGems = 0, kGold = 1, kAny = 3 };

// Reads an amount (ui ReadAmount).  For gold or gems an amount of 0 or more
// than the caller has is refused in a box and gives 0; otherwise it is taken
// from `player` and his record is written.  kAny takes nothing and writes
// nothing.
int32_t GetAmount(const char* text1, const char* text2, AmountKind kind);
