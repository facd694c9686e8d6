// Death and resurrection: the death check every menu pass runs, and the wear
// of temporary spells while the caller lives.
#pragma once

#include <cstdint>

// Returns with the caller alive (hit points above 0, perhaps after the fairy
// or Minerva saved him), or ends the visit through od_exit(0).  Reads its keys
// directly: it never waits in GetMenu, so it cannot run inside itself.
void Alive();

// Minerva's price for a resurrection: 20 x maximum hit points x level, never
// below 0 and saturated into 32 bits.
int32_t ResurrectionPrice();
