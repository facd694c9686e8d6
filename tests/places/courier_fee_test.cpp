// The courier's deposit and withdrawal arithmetic: the fee truncated from an
// extended-precision product, "1" meaning everything, and sums held in range.
#include <gtest/gtest.h>

#include <climits>

#include "places/courier_fee.h"

namespace {

struct Case {
  const char* what;
  Purse before;
  int32_t n;
  Purse after;
};

TEST(CourierFee, Deposits) {
  const Case cases[] = {
      {"100 credits 98 (0.99 is held a hair low)", {500, 0}, 100, {400, 98}},
      {"1000 credits 989", {1000, 5}, 1000, {0, 994}},
      {"1 moves everything, never one coin", {250, 10}, 1, {0, 10 + 247}},
      {"more than is held moves everything", {250, 0}, 999999999, {0, 247}},
      {"all of the gold is not everything by itself", {250, 0}, 250, {0, 247}},
      {"a bank near the top stays at the top", {1000, INT32_MAX - 10}, 1000, {0, INT32_MAX}},
  };
  for (const Case& c : cases) {
    Purse p = c.before;
    CourierDeposit(p, c.n);
    EXPECT_EQ(p.gold, c.after.gold) << c.what;
    EXPECT_EQ(p.bank, c.after.bank) << c.what;
  }
}

TEST(CourierFee, Withdrawals) {
  const Case cases[] = {
      {"102 in the bank pays out 100 and keeps 1", {0, 102}, 100, {100, 1}},
      {"101 is less than 100 x 1.01: everything, less the fee", {0, 101}, 100, {99, 0}},
      {"1 moves everything", {5, 1000}, 1, {5 + 989, 0}},
      {"more than the bank holds moves everything", {0, 50}, 999999999, {49, 0}},
      {"gold near the top stays at the top", {INT32_MAX - 5, 1000}, 500, {INT32_MAX, 1000 - 505}},
      {"an emptied bank near the top", {INT32_MAX - 5, 1000}, 1, {INT32_MAX, 0}},
  };
  for (const Case& c : cases) {
    Purse p = c.before;
    CourierWithdraw(p, c.n);
    EXPECT_EQ(p.gold, c.after.gold) << c.what;
    EXPECT_EQ(p.bank, c.after.bank) << c.what;
  }
}

TEST(CourierFee, ProductsAreExtendedAndTruncated) {
  EXPECT_EQ(CourierProduct(100, COURIER_KEEP), 98);
  EXPECT_EQ(CourierProduct(1000, COURIER_KEEP), 989);
  EXPECT_EQ(CourierProduct(200, COURIER_CHARGE), 202);
  EXPECT_EQ(CourierProduct(INT32_MAX, COURIER_CHARGE), INT32_MAX);
  EXPECT_EQ(CourierProduct(-100, COURIER_KEEP), -98);
}

}  // namespace
