// The bank courier's arithmetic (see courier_fee.h): extended-precision fee
// products truncated toward zero, sums held within 32 bits.
#include "places/courier_fee.h"

#include <cassert>
#include <cmath>

namespace {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

long double Extended(int32_t n, double factor) {
  return static_cast<long double>(n) * static_cast<long double>(factor);
}

}  // namespace

int32_t CourierProduct(int32_t n, double factor) {
  return Clamp32(static_cast<int64_t>(std::trunc(Extended(n, factor))));
}

void CourierDeposit(Purse& purse, int32_t n) {
  assert(n > 0);
  if (n == 1 || n > purse.gold) {
    purse.bank = Clamp32(int64_t{purse.bank} + CourierProduct(purse.gold, COURIER_KEEP));
    purse.gold = 0;
  } else {
    purse.gold -= n;
    purse.bank = Clamp32(int64_t{purse.bank} + CourierProduct(n, COURIER_KEEP));
  }
}

void CourierWithdraw(Purse& purse, int32_t n) {
  assert(n > 0);
  if (n == 1 || static_cast<long double>(purse.bank) < Extended(n, COURIER_CHARGE)) {
    purse.gold = Clamp32(int64_t{purse.gold} + CourierProduct(purse.bank, COURIER_KEEP));
    purse.bank = 0;
  } else {
    purse.bank = Clamp32(int64_t{purse.bank} - CourierProduct(n, COURIER_CHARGE));
    purse.gold = Clamp32(int64_t{purse.gold} + n);
  }
}
