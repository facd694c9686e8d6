// Amounts typed at the trail's and the gypsy's prompts: the leading number,
// held within the field it goes into instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>

#include "places/typed_amount.h"

TEST(TypedAmount, LeadingNumberHeldWithinItsWidth) {
  struct Case {
    const char* typed;
    int32_t as32;
    int16_t as16;
  } cases[] = {
      {"1500", 1500, 1500},
      {"  42 coins", 42, 42},
      {"-7", -7, -7},
      {"+9", 9, 9},
      {"coins", 0, 0},
      {"", 0, 0},
      {"40000", 40000, 32767},                              // once wrapped to -25536
      {"2147483647", INT32_MAX, 32767},
      {"2147483648", INT32_MAX, 32767},                     // once wrapped to INT32_MIN
      {"99999999999999999999999", INT32_MAX, 32767},        // no overflow while reading
      {"-99999999999999999999999", INT32_MIN, INT16_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedAmount32(c.typed), c.as32) << c.typed;
    EXPECT_EQ(TypedAmount16(c.typed), c.as16) << c.typed;
  }
}
