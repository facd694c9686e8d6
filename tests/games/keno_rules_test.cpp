// Keno's rules under the seeded generator: the draw, the matches, the pay
// table, and the match counts over many cards against the hypergeometric law.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "games/keno_rules.h"
#include "host/random.h"

namespace {

TEST(KenoRulesTest, EveryDrawIsTwentyDifferentNumbersInRange) {
  for (unsigned seed : {1u, 7u, 12345u, 65535u}) {
    vornas_srand(seed);
    for (int card = 0; card < 200; ++card) {
      int16_t drawn[kKenoDraws];
      KenoDraw(drawn);
      std::set<int> seen;
      for (int16_t n : drawn) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 80);
        seen.insert(n);
      }
      EXPECT_EQ(seen.size(), 20u) << "seed " << seed << " card " << card;
    }
  }
}

TEST(KenoRulesTest, MatchesCountEachPickedNumberDrawnOnce) {
  const int16_t picks[8] = {1, 2, 3, 4, 5, 6, 7, 80};
  const int16_t drawn[20] = {80, 9, 10, 1, 11, 12, 13, 14, 15, 16,
                             17, 18, 19, 20, 21, 22, 23, 24, 25, 3};
  EXPECT_EQ(KenoMatches(picks, drawn, 20), 3);
  EXPECT_EQ(KenoMatches(picks, drawn, 1), 1);
  EXPECT_EQ(KenoMatches(picks, drawn, 0), 0);
  EXPECT_TRUE(KenoPicked(picks, 80));
  EXPECT_FALSE(KenoPicked(picks, 8));
}

TEST(KenoRulesTest, PayTable) {
  struct Case { int matches; int64_t win_on_10; };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 10}, {4, 30},
                        {5, 90}, {6, 1000}, {7, 14800}, {8, 180000}};
  for (const Case& c : cases) EXPECT_EQ(KenoWin(10, c.matches), c.win_on_10) << c.matches;
  // A stake whose eight-match win does not fit 32 bits is still exact.
  EXPECT_EQ(KenoWin(2000000000, 8), int64_t{2000000000} * 18000);
}

TEST(KenoRulesTest, CardCellsFollowTheLayout) {
  struct Case { int n, row, col; };
  const Case cases[] = {{1, 6, 6}, {14, 6, 71}, {15, 8, 6}, {42, 10, 71},
                        {57, 14, 6}, {71, 16, 6}, {80, 16, 51}};
  for (const Case& c : cases) {
    int row = 0, col = 0;
    KenoCell(c.n, &row, &col);
    EXPECT_EQ(row, c.row) << c.n;
    EXPECT_EQ(col, c.col) << c.n;
  }
}

// P(k matches) for 8 picks when 20 of 80 are drawn: C(20,k) C(60,8-k) / C(80,8).
double Hypergeometric(int k) {
  auto choose = [](int n, int r) {
    double v = 1;
    for (int i = 1; i <= r; ++i) v = v * (n - r + i) / i;
    return v;
  };
  return choose(20, k) * choose(60, 8 - k) / choose(80, 8);
}

TEST(KenoRulesTest, MatchCountsFollowTheHypergeometricLaw) {
  vornas_srand(20240611u);
  const int16_t picks[8] = {3, 17, 29, 40, 41, 58, 66, 77};
  const int cards = 40000;
  int counts[9] = {};
  for (int card = 0; card < cards; ++card) {
    int16_t drawn[kKenoDraws];
    KenoDraw(drawn);
    ++counts[KenoMatches(picks, drawn, kKenoDraws)];
  }
  // Chi-square over 0..4 and "5 or more" (5 degrees of freedom): 20.5 is
  // the 0.1% point, so a fair draw fails about once in a thousand seeds, and
  // this fixed seed passes or fails the same way every run.
  double chi = 0;
  double tail_expected = 0;
  for (int k = 5; k <= 8; ++k) tail_expected += Hypergeometric(k) * cards;
  for (int k = 0; k <= 4; ++k) {
    const double expected = Hypergeometric(k) * cards;
    chi += (counts[k] - expected) * (counts[k] - expected) / expected;
  }
  const int tail = counts[5] + counts[6] + counts[7] + counts[8];
  chi += (tail - tail_expected) * (tail - tail_expected) / tail_expected;
  EXPECT_LT(chi, 20.5) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3]
                       << " " << counts[4] << " " << tail;
}

}  // namespace
