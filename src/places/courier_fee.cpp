// The bank courier's arithmetic (see courier_fee.h): extended-precision fee
// products truncated toward zero, sums held within 32 bits.
#include "places/courier_fee.h"

#include <cassert>
#include <cmath>

#include "host/saturate.h"
#include "places/house_prices.h"

namespace {

long double Extended(int32_t n, double factor) {
  return static_cast<long double>(n) * static_cast<long double>(factor);
}

}  // namespace

int32_t CourierProduct(int32_t n, double factor) { return HouseFactorPrice(n, factor, 1); }

namespace {

// The most of `wanted` (0 or more) whose product with `factor` still fits in
// `room` (0 or more).
int32_t MostThatFits(int32_t wanted, double factor, int64_t room) {
  if (CourierProduct(wanted, factor) <= room) return wanted;
  // trunc(m x factor) grows with m: start near room / factor and step to the edge.
  int64_t m = static_cast<int64_t>(static_cast<long double>(room) / static_cast<long double>(factor));
  if (m > wanted) m = wanted;
  if (m < 0) m = 0;
  while (m > 0 && CourierProduct(static_cast<int32_t>(m), factor) > room) --m;
  while (m < wanted && CourierProduct(static_cast<int32_t>(m + 1), factor) <= room) ++m;
  // No coin moves that the other side would not be credited for.
  while (m > 0 && CourierProduct(static_cast<int32_t>(m - 1), factor) == CourierProduct(static_cast<int32_t>(m), factor)) --m;
  return static_cast<int32_t>(m);
}

int64_t RoomBelowLimit(int32_t held) { return held >= INT32_MAX ? 0 : int64_t{INT32_MAX} - held; }

}  // namespace

bool CourierDeposit(Purse& purse, int32_t n) {
  assert(n > 0);
  const int32_t wanted = (n == 1 || n > purse.gold) ? (purse.gold > 0 ? purse.gold : 0) : n;
  const int32_t moved = MostThatFits(wanted, COURIER_KEEP, RoomBelowLimit(purse.bank));
  purse.gold -= moved;
  purse.bank = AddGold(purse.bank, CourierProduct(moved, COURIER_KEEP));
  return moved == wanted;
}

bool CourierWithdraw(Purse& purse, int32_t n) {
  assert(n > 0);
  const int64_t room = RoomBelowLimit(purse.gold);
  if (n == 1 || static_cast<long double>(purse.bank) < Extended(n, COURIER_CHARGE)) {
    const int32_t wanted = purse.bank > 0 ? purse.bank : 0;
    const int32_t moved = MostThatFits(wanted, COURIER_KEEP, room);
    purse.gold = AddGold(purse.gold, CourierProduct(moved, COURIER_KEEP));
    purse.bank -= moved;
    return moved == wanted;
  }
  const int32_t paid = n <= room ? n : static_cast<int32_t>(room);
  purse.bank = AddGold(purse.bank, -int64_t{CourierProduct(paid, COURIER_CHARGE)});
  purse.gold = AddGold(purse.gold, paid);
  return paid == n;
}
