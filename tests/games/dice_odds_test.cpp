// The odds Minerva's dice game pays on: three dice drawn as a random 0..5 plus
// 1 show a chosen number twice in 15 throws of 216 and three times in 1, over
// many seeded throws of the module's one generator.
#include <gtest/gtest.h>

#include "host/random.h"

namespace {

TEST(DiceOddsTest, TwoMatchesIn15Of216AndThreeIn1Of216) {
  for (unsigned seed : {11u, 2024u}) {
    vornas_srand(seed);
    const int throws = 216000;
    int counts[4] = {};
    int faces[7] = {};
    for (int n = 0; n < throws; ++n) {
      const int chosen = n % 6 + 1;
      int matches = 0;
      for (int die = 0; die < 3; ++die) {
        const int value = g_rand(5) + 1;
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        ++faces[value];
        if (value == chosen) ++matches;
      }
      ++counts[matches];
    }
    // Expected 15000 and 1000; five standard deviations either way.
    EXPECT_NEAR(counts[2], 15000, 5 * 118) << "seed " << seed;
    EXPECT_NEAR(counts[3], 1000, 5 * 32) << "seed " << seed;
    for (int value = 1; value <= 6; ++value) EXPECT_NEAR(faces[value], 108000, 5 * 300) << value;
  }
}

}  // namespace
