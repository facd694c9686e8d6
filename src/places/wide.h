// Sums and products of record fields formed wide and held within the width of
// the field they are stored in, instead of wrapping.
#pragma once

#include <cstdint>

inline int16_t Sat16(int64_t v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}
inline int32_t Sat32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}
