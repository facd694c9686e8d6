// The gift the beggar and Garmond take: what the caller typed, cut to his gold,
// and the 1500-per-level line that earns a bunch of flowers.
#include "places/gift.h"

#include "host/state.h"
#include "kit/od.h"
#include "places/typed_amount.h"

int32_t TakeGift() {
  char typed[21];
  ReadAmountLine(typed, 20);
  od_printf("`dark green`\n\r");
  const int32_t amount = TypedAmount32(typed);
  if (amount <= 0 || player.gold <= 0) return 0;
  const int32_t gift = amount > player.gold ? player.gold : amount;
  player.gold -= gift;
  return gift;
}

bool GenerousGift(int32_t gift) { return static_cast<int64_t>(gift) >= INT64_C(1500) * player.level; }
