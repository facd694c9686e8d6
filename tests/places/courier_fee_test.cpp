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
  bool all_moved = true;  // false: the 32-bit limit kept some where it was
};

TEST(CourierFee, Deposits) {
  const Case cases[] = {
      {"100 credits 98 (0.99 is held a hair low)", {500, 0}, 100, {400, 98}},
      {"1000 credits 989", {1000, 5}, 1000, {0, 994}},
      {"1 moves everything, never one coin", {250, 10}, 1, {0, 10 + 247}},
      {"more than is held moves everything", {250, 0}, 999999999, {0, 247}},
      {"all of the gold is not everything by itself", {250, 0}, 250, {0, 247}},
      // At the 32-bit limit only what the bank can still take moves (11
      // coins credit 10); the rest stays on hand, never destroyed.
      {"a bank near the top takes only what fits", {1000, INT32_MAX - 10}, 1000, {989, INT32_MAX}, false},
      {"a huge deposit into a bank near the top", {999999999, 2147483000}, 999999999,
       {999999999 - 654, INT32_MAX}, false},
      {"everything, into a full bank, moves nothing", {5000, INT32_MAX}, 1, {5000, INT32_MAX}, false},
      {"a negative purse deposits nothing", {-40, 100}, 1, {-40, 100}},
  };
  for (const Case& c : cases) {
    Purse p = c.before;
    EXPECT_EQ(CourierDeposit(p, c.n), c.all_moved) << c.what;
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
      // Gold near the top takes only what fits; the rest stays in the bank.
      {"gold near the top receives only 5", {INT32_MAX - 5, 1000}, 500, {INT32_MAX, 1000 - 5}, false},
      {"everything, to gold near the top: 6 coins give 5", {INT32_MAX - 5, 1000}, 1, {INT32_MAX, 994}, false},
      {"a huge withdrawal to gold near the top", {2147483000, 999999999}, 999999999,
       {INT32_MAX, 999999999 - 654}, false},
      {"a withdrawal partly past the top", {2147483000, 999999999}, 1000, {INT32_MAX, 999999999 - 653}, false},
      {"a withdrawal that fits below the top", {2147483000, 999999999}, 500, {2147483500, 999999999 - 505}},
  };
  for (const Case& c : cases) {
    Purse p = c.before;
    EXPECT_EQ(CourierWithdraw(p, c.n), c.all_moved) << c.what;
    EXPECT_EQ(p.gold, c.after.gold) << c.what;
    EXPECT_EQ(p.bank, c.after.bank) << c.what;
  }
}

// Near the limit no errand makes or loses more than the fee: what leaves one
// side arrives on the other, less the truncated fee, and neither side wraps.
TEST(CourierFee, NothingIsLostAtTheLimitBeyondTheFee) {
  const int32_t tops[] = {INT32_MAX, INT32_MAX - 1, INT32_MAX - 99, 2147483000, 2000000000};
  const int32_t amounts[] = {1, 2, 99, 100, 101, 5000, 999999999};
  for (int32_t top : tops) {
    for (int32_t held : {int32_t{0}, int32_t{77}, int32_t{999999999}}) {
      for (int32_t n : amounts) {
        Purse d{held, top};
        CourierDeposit(d, n);
        const int64_t paid_in = int64_t{held} - d.gold;
        EXPECT_GE(d.gold, 0);
        EXPECT_EQ(int64_t{d.bank} - top, CourierProduct(static_cast<int32_t>(paid_in), COURIER_KEEP))
            << "deposit " << n << " of " << held << " into " << top;
        Purse w{top, held};
        CourierWithdraw(w, n);
        EXPECT_GE(w.bank, 0);
        EXPECT_LE(int64_t{w.gold} - top, int64_t{held} - w.bank)
            << "withdrawal " << n << " of " << held << " to " << top;
        EXPECT_GE(int64_t{w.gold} - top, CourierProduct(static_cast<int32_t>(held - w.bank), COURIER_KEEP))
            << "withdrawal " << n << " of " << held << " to " << top;
      }
    }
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
