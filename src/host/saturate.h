// Saturating conversions into the widths of stored fields: every sum, product
// and floating result is formed wide and then held inside the field's range.
#pragma once

#include <cmath>
#include <cstdint>

inline int16_t Sat16(int64_t v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}
inline int32_t Sat32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}
// A gold field plus a change: the one clamped gold arithmetic.  The sum is
// formed in 64 bits and held inside the signed 32-bit range of a gold field;
// whatever does not fit is not paid.
inline int32_t AddGold(int32_t gold, int64_t amount) {
  return Sat32(static_cast<int64_t>(gold) + amount);
}
// A floating value truncated toward zero, clamped to 64 bits first (NaN is 0).
inline int64_t TruncWide(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.0e18) return INT64_C(9000000000000000000);
  if (v <= -9.0e18) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(v);
}
