// The healing price: missing points times level times ten, paid from gold
// first and then from the bank, or as many points as the money buys.
#include "world/healing.h"

HealBill PriceHealing(int32_t missing, int16_t level, int32_t gold, int32_t bank) {
  HealBill bill{0, 0, 0};
  if (missing <= 0) return bill;
  const int64_t per_point = static_cast<int64_t>(level) * 10;
  const int64_t price = static_cast<int64_t>(missing) * per_point;
  if (price <= 0) {
    bill.points = missing;
    return bill;
  }
  const int64_t on_hand = gold > 0 ? gold : 0;
  const int64_t in_bank = bank > 0 ? bank : 0;
  if (on_hand >= price) {
    bill.from_gold = static_cast<int32_t>(price);
    bill.points = missing;
  } else if (on_hand + in_bank >= price) {
    bill.from_gold = static_cast<int32_t>(on_hand);
    bill.from_bank = static_cast<int32_t>(price - on_hand);
    bill.points = missing;
  } else {
    bill.from_gold = static_cast<int32_t>(on_hand);
    bill.from_bank = static_cast<int32_t>(in_bank);
    bill.points = static_cast<int32_t>((on_hand + in_bank) / per_point);
  }
  return bill;
}
