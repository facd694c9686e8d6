// The cockfights' rules under the seeded generator: payouts, the bets allowed,
// the names, the bracket and the length of a fight.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include <strings.h>

#include "games/cock_rules.h"
#include "host/random.h"

namespace {

TEST(CockRulesTest, MatchPayouts) {
  struct Case { int chosen, a, b; int32_t bet; int64_t win; };
  const Case cases[] = {
      {2, 2, 9, 100, 200},   // the favourite pays twice
      {2, 9, 2, 100, 200},   // whichever side it stands on
      {9, 2, 9, 100, 800},   // the long shot: |9 - 2| + 1
      {7, 3, 7, 10, 50},     // |7 - 3| + 1
      {5, 4, 5, 30, 60},     // neighbours: the long shot also pays twice
      {8, 1, 8, 100000, 800000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CockMatchWin(c.chosen, c.a, c.b, c.bet), c.win) << c.chosen << " " << c.a << "-" << c.b;
  }
}

TEST(CockRulesTest, TournamentPaysTwiceTheRank) {
  EXPECT_EQ(CockTourneyWin(6, 100), 1200);
  EXPECT_EQ(CockTourneyWin(1, 100), 200);
  EXPECT_EQ(CockTourneyWin(8, 100000), 1600000);
}

TEST(CockRulesTest, BetsAllowed) {
  struct Case { int64_t typed; int32_t gold; CockBet result; };
  const Case cases[] = {
      {100000, 200000, CockBet::kOk},
      {100001, 200000, CockBet::kOverMaximum},
      {500, 500, CockBet::kOk},               // the whole gold on hand
      {501, 500, CockBet::kOverGold},
      {0, 500, CockBet::kZero},
      {2147483647, 500, CockBet::kOverMaximum},
      {2147483648, 500, CockBet::kNegative},  // ten digits past 32 bits
      {9999999999, 500, CockBet::kNegative},
      {4294967296, 500, CockBet::kNegative},  // would wrap to 0 in 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(CheckCockBet(c.typed, c.gold)), static_cast<int>(c.result)) << c.typed;
  }
}

TEST(CockRulesTest, BirdsGetDifferentNames) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    vornas_srand(seed);
    char names[kBirds + 1][kCockNameSize];
    NameBirds(names);
    std::set<std::string> seen;
    for (int bird = 1; bird <= kBirds; ++bird) {
      std::string lower = names[bird];
      for (char& ch : lower) ch = static_cast<char>(tolower(ch));
      seen.insert(lower);
    }
    EXPECT_EQ(seen.size(), 8u) << "seed " << seed;
  }
}

TEST(CockRulesTest, BracketHoldsEveryBirdOnce) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    vornas_srand(seed);
    int16_t slots[kBirds + 1];
    SeedBracket(slots);
    std::set<int> birds(slots + 1, slots + kBirds + 1);
    EXPECT_EQ(birds.size(), 8u);
    EXPECT_EQ(*birds.begin(), 1);
    EXPECT_EQ(*birds.rbegin(), 8);
  }
}

TEST(CockRulesTest, FightEndsWhenOneBirdTakesTwentyOneHits) {
  for (int weighted : {1, 2}) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
      vornas_srand(seed);
      CockBout bout;
      bout.a = static_cast<int>(seed % 8) + 1;
      bout.b = bout.a % 8 + 1;
      int hits = 0;
      while (bout.winner == 0) {
        const int16_t before_a = bout.hits_a, before_b = bout.hits_b;
        const int hit = CockTurn(bout, weighted);
        // One hit at most per turn, on the bird the result names.
        EXPECT_EQ(before_a - bout.hits_a, hit == 1 ? 1 : 0);
        EXPECT_EQ(before_b - bout.hits_b, hit == 2 ? 1 : 0);
        if (hit != 0) ++hits;
      }
      EXPECT_LE(hits, 41);
      EXPECT_GE(hits, 21);
      const int16_t loser_hits = bout.winner == bout.a ? bout.hits_b : bout.hits_a;
      const int16_t winner_hits = bout.winner == bout.a ? bout.hits_a : bout.hits_b;
      EXPECT_EQ(loser_hits, -1);
      EXPECT_GE(winner_hits, 0);
    }
  }
}

// A fight drawn before it is shown is the fight the turns make: the same
// seed played turn by turn gives the same turns and winner, and the loser of
// the drawn turns is the bird that took 21 hits.
TEST(CockRulesTest, ADrawnFightIsTheFightItsTurnsMake) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    vornas_srand(seed);
    const CockFightDraw draw = DrawCockFight(3, 6, 1);
    vornas_srand(seed);
    CockBout bout;
    bout.a = 3;
    bout.b = 6;
    std::vector<int8_t> turns;
    while (bout.winner == 0) turns.push_back(static_cast<int8_t>(CockTurn(bout, 1)));
    EXPECT_EQ(draw.turns, turns) << "seed " << seed;
    EXPECT_EQ(draw.winner, bout.winner);
    int hits_on_loser = 0;
    for (int8_t hit : draw.turns) hits_on_loser += hit == (draw.winner == 3 ? 2 : 1);
    EXPECT_EQ(hits_on_loser, kCockStartHits + 1) << "seed " << seed;
  }
}

// The whole tournament is drawn from its bracket: the opening fights are the
// slots' pairs, each later fight pairs the winners before it, and the
// champion is the final's winner.
TEST(CockRulesTest, ATournamentIsDrawnWholeFromItsBracket) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    vornas_srand(seed);
    int16_t slots[kBirds + 1];
    SeedBracket(slots);
    const CockTourneyDraw t = DrawCockTourney(slots);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(t.fights[k].a, slots[2 * k + 1]);
      EXPECT_EQ(t.fights[k].b, slots[2 * k + 2]);
    }
    const int pairs[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t.fights[4 + k].a, t.fights[pairs[k][0]].winner) << "seed " << seed << " fight " << 4 + k;
      EXPECT_EQ(t.fights[4 + k].b, t.fights[pairs[k][1]].winner) << "seed " << seed << " fight " << 4 + k;
    }
    EXPECT_EQ(t.champion, t.fights[6].winner);
  }
}

TEST(CockRulesTest, WinnerLineNamesTheBird) {
  vornas_srand(3);
  for (int i = 0; i < 40; ++i) {
    const std::string line = GetCockDeath("Big Red");
    EXPECT_NE(line.find("Big Red"), std::string::npos) << line;
    EXPECT_EQ(line.find("%s"), std::string::npos) << line;
  }
}

}  // namespace
