// The random draws: range, the edge values and reproducible seeding.
// One 15-bit generator serves every draw of the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/random.h"

TEST(Random, GeneratorIsTheStandardSample) {
  // First values of the C standard's sample generator seeded with 1.
  vornas_srand(1);
  EXPECT_EQ(vornas_rand(), 16838);
  EXPECT_EQ(vornas_rand(), 5758);
  EXPECT_EQ(vornas_rand(), 10113);
}

TEST(Random, DrawsStayInRangeAndReachBothEnds) {
  vornas_srand(7);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(g_rand(0), 0);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = g_rand(6);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  for (int c : seen) EXPECT_GT(c, 2000);
  int ones = 0;
  for (int i = 0; i < 20000; ++i) ones += g_rand(1);
  EXPECT_NEAR(ones, 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = l_rand(100000);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 100000);
  }
}

TEST(Random, ARangeBelowZeroDrawsZeroAndStillTakesItsDraw) {
  vornas_srand(9);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(g_rand(-5), 0);
    ASSERT_EQ(g_rand(-32768), 0);
    ASSERT_EQ(l_rand(-7), 0);
    ASSERT_EQ(l_rand(INT32_MIN), 0);
  }
  vornas_srand(9);
  g_rand(-5);
  const int after_one = vornas_rand();
  vornas_srand(9);
  vornas_rand();
  EXPECT_EQ(vornas_rand(), after_one);
}

TEST(Random, SeedFromEnvironmentRepeats) {
  auto first_draws = [](const char* seed) {
    setenv("VORNAS_SEED", seed, 1);
    seed_random();
    std::vector<int> v;
    for (int i = 0; i < 4; ++i) v.push_back(vornas_rand());
    return v;
  };
  const std::vector<int> a = first_draws("4242");
  // Another seed gives other draws (a time seed would give the same ones
  // within a second), and the first seed gives its draws again.
  EXPECT_NE(first_draws("4243"), a);
  EXPECT_EQ(first_draws("4242"), a);
  unsetenv("VORNAS_SEED");
}
