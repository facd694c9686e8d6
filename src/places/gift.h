// Gold handed over at the trail (to the beggar, or to Garmond as a bribe): the
// typed amount, at most all the gold on hand, and the gift that earns flowers.
#pragma once

#include <cstdint>

// Reads the amount after the prompt has been printed and takes it from the
// caller's gold: at most all of it.  The gift actually given, or 0 when the
// amount is 0 or less or the caller has no gold (nothing is taken then).
int32_t TakeGift();

// True when `gift` is large enough to earn flowers: 1500 x the caller's level.
bool GenerousGift(int32_t gift);
