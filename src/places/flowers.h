// The bunches of flowers the caller carries: each takes one inventory slot of
// its own (item -14, no uses).
#pragma once

#include <cstdint>

constexpr int16_t kFlowersItem = -14;

// Puts one bunch into the first empty slot; false when the pack is full.
bool AddFlowers();

// The first slot holding flowers, or -1.
int16_t FlowerSlot();

// Empties `slot` (item number and uses 0).
void GiveAwayFlowers(int16_t slot);
