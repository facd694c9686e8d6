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

void CourierDeposit(Purse& purse, int32_t n) {
  assert(n > 0);
  if (n == 1 || n > purse.gold) {
    purse.bank = AddGold(purse.bank, CourierProduct(purse.gold, COURIER_KEEP));
    purse.gold = 0;
  } else {
    purse.gold -= n;
    purse.bank = AddGold(purse.bank, CourierProduct(n, COURIER_KEEP));
  }
}

void CourierWithdraw(Purse& purse, int32_t n) {
  assert(n > 0);
  if (n == 1 || static_cast<long double>(purse.bank) < Extended(n, COURIER_CHARGE)) {
    purse.gold = AddGold(purse.gold, CourierProduct(purse.bank, COURIER_KEEP));
    purse.bank = 0;
  } else {
    purse.bank = AddGold(purse.bank, -int64_t{CourierProduct(n, COURIER_CHARGE)});
    purse.gold = AddGold(purse.gold, n);
  }
}
