// Whole visits to Minerva's trailer through the terminal: her dice game, her
// spying demon and the report's thresholds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/trail_board.h"
#include "trailer_visit.h"

namespace {

using Gypsy = TrailBoard;

struct Dice {
  int die[3];
};

// Reads "Die 1: a  Die 2: b  Die 3: c" from the plain screen.
bool ReadDice(Terminal& t, Dice& d) {
  if (!t.wait_for("Die 3:", Gypsy::kTimeout)) return false;
  const std::string screen = t.screen_text();
  const size_t at = screen.find("Die 1:");
  return at != std::string::npos &&
         std::sscanf(screen.c_str() + at, "Die 1: %d  Die 2: %d  Die 3: %d", &d.die[0], &d.die[1], &d.die[2]) == 3;
}

// One throw of 21 on `number`, from the bet prompt to the try-again question.
bool Throw(Terminal& t, const std::string& bet, char number, Dice& d) {
  if (!Answer(t, "gold in the box:", bet + "\r")) return false;
  if (!Answer(t, "Which number will you choose", std::string(1, number))) return false;
  if (!Answer(t, "cup to shake...........", " ")) return false;
  return ReadDice(t, d) && t.wait_for("try again", Gypsy::kTimeout);
}

int Matches(const Dice& d, int number) {
  int m = 0;
  for (int v : d.die) m += v == number ? 1 : 0;
  return m;
}

// The payout follows the dice shown: two or three of the chosen number pay
// the bet back plus bet x matches, fewer lose the bet.  The same seed rolls
// the same dice whatever number is chosen, so a second visit picks a number
// the first one showed twice.
TEST_F(Gypsy, ChuckALuckPaysByTheDiceShown) {
  // A fresh board on `s`, the caller with 1000 gold, at the question whether
  // to explain the game.
  const auto at_the_game = [&](unsigned s) {
    TearDown();
    SetUp();
    players[2].gold = 1000;
    auto term = EnterTrailer(*this, 1, 2, true, s);
    if (term && !PressUntilShown(*term, "P", "explain my game")) {
      ADD_FAILURE() << "no dice game; the screen:\n" << term->screen_text();
      term.reset();
    }
    return term;
  };
  Dice first{};
  int pair = 0;
  unsigned seed = 11;
  for (; seed < 40 && pair == 0; ++seed) {
    auto term = at_the_game(seed);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    t.type("\r");
    ASSERT_TRUE(Throw(t, "21", '1', first));
    const int m = Matches(first, 1);
    const int32_t expected = m >= 2 ? 1000 + 21 * m : 1000 - 21;
    EXPECT_EQ(Stored(2).gold, expected) << first.die[0] << first.die[1] << first.die[2];
    for (int v = 1; v <= 6; ++v)
      if (Matches(first, v) >= 2) pair = v;
    if (pair != 0) break;
  }
  ASSERT_NE(pair, 0) << "no seed rolled a pair";

  auto term = at_the_game(seed);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  t.type("n");
  Dice again{};
  ASSERT_TRUE(Throw(t, "21", static_cast<char>('0' + pair), again));
  ASSERT_EQ(std::string(reinterpret_cast<char*>(again.die), sizeof again.die),
            std::string(reinterpret_cast<char*>(first.die), sizeof first.die));
  const int m = Matches(again, pair);
  char won[64];
  std::snprintf(won, sizeof won, "you have won %d gold", 21 * m);
  EXPECT_NE(t.screen_text().find(won), std::string::npos) << t.screen_text();
  EXPECT_EQ(Stored(2).gold, 1000 + 21 * m);
  t.type("n");
  EXPECT_TRUE(t.wait_for("E)xit the trailer", kTimeout));
}

// Bets of 20 or less end the game at once; a bet above the gold becomes all
// of it.  Only Y explains the game.
TEST_F(Gypsy, ChuckALuckBetLimits) {
  players[2].gold = 15;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  struct Step {
    const char* explain;
    const char* bet;
  } steps[] = {{"y", "0"}, {"\r", "20"}, {"N", "1000"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.bet);
    t.clear_raw();
    ASSERT_TRUE(PressUntilShown(t, "P", "explain my game"));
    t.type(s.explain);
    if (s.explain[0] == 'y') {
      // The window's last line drawn, its key prompt on row 18.
      ASSERT_TRUE(t.wait_until([&] { return t.row(18).find("Press any key to continue") != std::string::npos; },
                               kTimeout));
      EXPECT_NE(t.screen_text().find("Minerva Explains..."), std::string::npos);
      EXPECT_NE(t.row(8).find("My game is easy to play and will test your luck."), std::string::npos);
      EXPECT_EQ(t.cell(8, 7).text, "M");  // the window's text starts at column 7
      t.type(" ");
    }
    ASSERT_TRUE(Answer(t, "gold in the box:", std::string(s.bet) + "\r"));
    ASSERT_TRUE(Answer(t, "willing to wager more!", " "));
    ASSERT_TRUE(t.wait_for("E)xit the trailer", kTimeout));
    EXPECT_EQ(t.raw().find("My game is easy") != std::string::npos, s.explain[0] == 'y');
    EXPECT_EQ(t.raw().find("Which number"), std::string::npos);
  }
  ASSERT_TRUE(LeaveTrailer(t));
  EXPECT_EQ(Stored(2).gold, 15);
}

// Spying on Brom (level 4): the report starts at 40 gold (block 1) and adds
// the second block at 200; an offer above the gold takes all of it.
TEST_F(Gypsy, SpyingPaysForWhatTheReportShows) {
  players[2].gold = 300;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  struct Step {
    const char* offer;
    bool only_have;
    bool block1;
    bool block2;
    int32_t gold_after;
  } steps[] = {
      {"39", false, false, false, 261},
      {"40", false, true, false, 221},
      {"200", false, true, true, 21},
      {"200", true, false, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.offer);
    t.clear_raw();
    ASSERT_TRUE(PressUntilShown(t, "S", "Tell her a name"));
    t.type("Brom\r");
    ASSERT_TRUE(Answer(t, "gold pieces (0 Cancels)?", std::string(s.offer) + "\r"));
    if (s.only_have) {
      ASSERT_TRUE(Answer(t, "but I will take them all", " "));
    }
    // Every page of the report ends with a pause; the menu comes back after.
    while (!t.wait_for("E)xit the trailer", 300)) t.type(" ");
    const std::string& seen = t.raw();
    EXPECT_EQ(seen.find("Brom") != std::string::npos && seen.find("Player Name") != std::string::npos,
              s.block1);
    EXPECT_EQ(seen.find("pay me more than that") != std::string::npos, !s.block1);
    EXPECT_EQ(seen.find("Married to") != std::string::npos, s.block2);
    EXPECT_EQ(seen.find("You only have") != std::string::npos, s.only_have);
  }
  ASSERT_TRUE(LeaveTrailer(t));
  EXPECT_EQ(Stored(2).gold, 0);
}

// A hang-up at the trailer's prompts ends the visit through the exit: the
// record is written, presence goes, the exit runs once; a bet on the table
// when the line drops goes back to the caller.
TEST_F(Gypsy, HangUpInTheTrailerEndsTheVisitCleanly) {
  struct Case {
    const char* where;
    std::vector<std::pair<std::string, const char*>> path;  // keys, and what they bring
  } cases[] = {
      {"trailer menu", {}},
      {"dice: the number", {{"P", "explain my game"}, {"\r", "gold in the box:"}, {"500\r", "Which number will you choose"}}},
      {"dice: the cup", {{"P", "explain my game"}, {"\r", "gold in the box:"}, {"500\r", "Which number will you choose"},
                         {"4", "cup to shake..........."}}},
      {"curse: the demon", {{"C", "Name the demon"}}},
      {"curse: the victim", {{"C", "Name the demon"}, {"Xenos\r", "the damned"}}},
      {"spying: the offer", {{"S", "Tell her a name"}, {"Brom\r", "(0 Cancels)?"}}},
      {"assassins: the name", {{"A", "evermind :"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    players[2].on_now = 1;
    players[2].gold = 1000;
    auto term = EnterTrailer(*this, 1, 2, false, 7, true);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    for (const auto& [keys, brings] : c.path) ASSERT_TRUE(PressUntilShown(t, keys, brings)) << brings;
    ASSERT_NO_FATAL_FAILURE(HangUpEndsTheVisit(t));
    EXPECT_EQ(Stored(2).gold, 1000);
  }
}

}  // namespace
