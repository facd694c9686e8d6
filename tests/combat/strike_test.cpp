// The strike arithmetic and the growth formulas: who can hit whom, power moves,
// and results that stay inside their fields however large the numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/fight.h"
#include "combat/growth.h"
#include "host/random.h"

namespace {

TEST(Strike, DamageIsRandomPartPlusFixedPartLessDefenceAndPowerDoubles) {
  struct Case {
    int16_t strength, defense;
    int lo, hi;  // range of an ordinary hit; 0 0 = never hits
  } cases[] = {
      {100, 120, 0, 0},   // 0..40 + 80 - 120 is never above 0
      {10, 0, 8, 12},     // 0..4 + 8
      {100, 119, 1, 1},   // hits only when the random part is 40
      {0, 0, 0, 0},       // no strength, no damage (a 0 is a miss)
      {-50, 0, 0, 0},     // a negative strength never hits
  };
  for (const Case& c : cases) {
    bool seen_hit = false;
    for (unsigned seed = 1; seed <= 400; ++seed) {
      vornas_srand(seed);
      bool power = false;
      const int16_t d = StrikeDamage(c.strength, c.defense, &power);
      if (c.hi == 0) {
        EXPECT_EQ(d, 0) << c.strength << " vs " << c.defense;
        continue;
      }
      if (d == 0) continue;
      seen_hit = true;
      const int base = power ? d / 2 : d;
      EXPECT_GE(base, c.lo);
      EXPECT_LE(base, c.hi);
      if (power) {
        EXPECT_EQ(d % 2, 0);
      }
    }
    if (c.hi != 0) {
      EXPECT_TRUE(seen_hit) << c.strength << " vs " << c.defense;
    }
  }
}

TEST(Strike, PowerMoveComesAboutOnceInElevenHits) {
  int power_moves = 0;
  for (unsigned seed = 1; seed <= 1100; ++seed) {
    vornas_srand(seed);
    bool power = false;
    StrikeDamage(10, 0, &power);
    power_moves += power;
  }
  EXPECT_GT(power_moves, 50);
  EXPECT_LT(power_moves, 160);
}

TEST(Strike, HugeNumbersSaturateAndABlowNeverHeals) {
  vornas_srand(3);
  bool power = false;
  const int16_t d = StrikeDamage(32767, -32768, &power);
  EXPECT_EQ(d, 32767);  // 26213 + 0..13106 + 32768 does not fit: held at the top
  EXPECT_EQ(TakeDamage(-30000, 32767), -32768);
  EXPECT_EQ(TakeDamage(50, -40), 50);
  EXPECT_EQ(TakeDamage(50, 20), 30);
}

TEST(Growth, LevelOneWithoutJitterGivesTheKnownNumbers) {
  const float x = 1.0f - 0.1f;
  EXPECT_EQ(GrowMaxHitPoints(x), 10);
  EXPECT_EQ(GrowDefense(x), 7);
  EXPECT_EQ(GrowExperience(x), 4);
  EXPECT_EQ(GrowGold(x), 117);
}

TEST(Growth, ResultsTooLargeForTheirFieldsAreHeld) {
  vornas_srand(5);
  // A 16-bit field past its range is held at the top; a 32-bit one too.
  EXPECT_EQ(GrownField16(1e12), 32767);
  EXPECT_GE(GrownField16(-5.0), 32000);  // a negative value becomes 32000 + 0..2500
  for (int i = 0; i < 200; ++i) EXPECT_GE(GrownField16(-5.0), 32000);  // never wraps below
  EXPECT_EQ(GrowGold(1000.0f), INT32_MAX);
  EXPECT_EQ(GrownField16(std::nan("")), 0);
}

}  // namespace
