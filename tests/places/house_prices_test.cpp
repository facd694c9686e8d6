// The boardinghouse's prices: whole products held within 32 bits, and the
// fractional ones formed in extended precision and truncated toward zero.
#include <gtest/gtest.h>

#include <climits>

#include "places/house_prices.h"

namespace {

TEST(HousePrices, RoomsAtTheirPriceAndTheBargain) {
  struct Case {
    int16_t level;
    int32_t room, bargain;
  } cases[] = {
      {1, 5000, 3750},
      {12, 720000, 540000},
      {600, 1800000000, 1350000000},
      {700, INT32_MAX, 1837500000},  // 2.45e9 is past the range, 1.84e9 is not
      {1000, INT32_MAX, INT32_MAX},
      {INT16_MAX, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoomPrice(c.level), c.room) << c.level;
    EXPECT_EQ(BargainRoomPrice(c.level), c.bargain) << c.level;
  }
}

TEST(HousePrices, FractionalFactorsTruncateTowardZero) {
  EXPECT_EQ(HouseFactorPrice(100, 0.01, 1), 1);  // the double nearest 0.01 is a hair above
  EXPECT_EQ(HouseFactorPrice(99, 0.01, 1), 0);
  EXPECT_EQ(HouseFactorPrice(3, 1250.0, 3), 11250);
  EXPECT_EQ(HouseFactorPrice(-7, 0.5, 1), -3);
}

TEST(HousePrices, PayStaysInRange) {
  EXPECT_EQ(CustomerPay(1), 100);
  EXPECT_EQ(CustomerPay(INT16_MAX), 3276700);
  EXPECT_EQ(HousePrice(1000, 1000, 5000), INT32_MAX);
  EXPECT_EQ(HousePrice(-1000, 1000, 5000), INT32_MIN);
}

}  // namespace
