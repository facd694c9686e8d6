// The boardinghouse's prices and pay (see house_prices.h).
#include "places/house_prices.h"

#include <cmath>


// The product is first formed in long double to test it against the 32-bit range; only a product
// that fits is computed in 64-bit integers, so level 1000 x 1000 x 5000 = 5e9 returns INT32_MAX.
int32_t HousePrice(int64_t a, int64_t b, int64_t c) {
  long double wide = static_cast<long double>(a) * static_cast<long double>(b) * static_cast<long double>(c);
  if (wide > INT32_MAX) return INT32_MAX;
  if (wide < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(a * b * c);
}

int32_t HouseFactorPrice(int64_t a, double factor, int64_t b) {
  long double wide = static_cast<long double>(a) * static_cast<long double>(factor) * static_cast<long double>(b);
  // A NaN factor prices at 0, and the result is truncated toward zero.
  if (std::isnan(wide)) return 0;
  if (wide >= INT32_MAX) return INT32_MAX;
  if (wide <= INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(wide));
}
