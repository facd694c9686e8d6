// The odds Minerva's dice game pays on: over many seeded throws of the game's
// own rule, two matches pay in 15 throws of 216 and three in 1, at the amounts
// the table pays; every face of the module's one generator comes up alike.
#include <gtest/gtest.h>

#include <cstdint>

#include "games/chuck_a_luck.h"
#include "host/random.h"

namespace {

// What the table hands out for 0..3 matches: winnings announced, gold back.
struct Pay {
  int32_t bet;
  int64_t winnings[4];
  int64_t payback[4];
};
constexpr Pay kPays[] = {
    {21, {0, 0, 42, 63}, {0, 0, 63, 84}},
    {100, {0, 0, 200, 300}, {0, 0, 300, 400}},
    {INT32_MAX, {0, 0, 4294967294LL, 6442450941LL}, {0, 0, 6442450941LL, 8589934588LL}},
};

TEST(DiceOddsTest, TwoMatchesPayIn15Of216AndThreeIn1Of216) {
  for (unsigned seed : {11u, 2024u}) {
    vornas_srand(seed);
    const int throws = 216000;
    int paid[4] = {};
    int faces[7] = {};
    for (int n = 0; n < throws; ++n) {
      const int chosen = n % 6 + 1;
      const Pay& pay = kPays[n % 3];
      const DiceThrow thrown = ThrowDice(chosen, pay.bet);
      int matches = 0;
      for (int value : thrown.dice) {
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        ++faces[value];
        if (value == chosen) ++matches;
      }
      ASSERT_EQ(thrown.matches, matches) << "throw " << n;
      ASSERT_EQ(thrown.winnings, pay.winnings[matches]) << "bet " << pay.bet << ", " << matches << " matches";
      ASSERT_EQ(thrown.payback, pay.payback[matches]) << "bet " << pay.bet << ", " << matches << " matches";
      if (thrown.payback > 0) ++paid[matches];
    }
    // Expected 15000 and 1000 paying throws; five standard deviations either way.
    EXPECT_NEAR(paid[2], 15000, 5 * 118) << "seed " << seed;
    EXPECT_NEAR(paid[3], 1000, 5 * 32) << "seed " << seed;
    for (int value = 1; value <= 6; ++value) EXPECT_NEAR(faces[value], 108000, 5 * 300) << value;
  }
}

}  // namespace
