// The healer's price rule, shared by the gypsy's quick healing and the HEAL
// verb: what healing `missing` points costs and how much of it is afforded.
#pragma once

#include <cstdint>

struct HealBill {
  int32_t from_gold;  // paid out of gold on hand
  int32_t from_bank;  // paid out of the bank
  int32_t points;     // hit points healed
};

// Price = missing x level x 10 gold (wide).  Gold pays first, then the bank;
// when both together fall short, all of both is paid for (gold + bank) /
// (level x 10) points.  A price of 0 or less heals the missing points (none
// when nothing is missing) and costs nothing; a missing of 0 or less heals
// nothing.  Money on hand below 0 pays nothing.
HealBill PriceHealing(int32_t missing, int16_t level, int32_t gold, int32_t bank);
