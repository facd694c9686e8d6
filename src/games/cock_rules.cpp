// The cockfights' names, winner lines, fight turns, bracket, bet checks and
// payouts.
#include "games/cock_rules.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

#include "host/random.h"

namespace {

const char* const kNames[16] = {"Top Crower", "Kakadas",   "Mr. Peck",  "Chickydoo",
                                "Cluckers",   "Beakster",  "Dead Meat", "The Axer",
                                "Cockadoo",   "Hen Laid",  "Winger",    "Doodle",
                                "Chickadee",  "Henster",   "Big Red",   "Nighthawk"};

const char* const kWinnerLines[16] = {
    "`bright cyan`%s`cyan` won the match with a chilling blow to the neck.",
    "`bright cyan`%s`cyan` tore the feathers off of that bird to win!",
    "`bright cyan`%s`cyan` won with a sudden lunge to the heart.",
    "`bright cyan`%s`cyan` pecked the eyes out of his opponent for the win.",
    "`bright cyan`%s`cyan` wins again.  Surely something can stop the streak.",
    "`bright cyan`%s`cyan` won quickly and escaped with little harm",
    "`bright cyan`%s`cyan` clucked to another win.",
    "`bright cyan`%s`cyan` destroyed that fowl in an unusual battle.",
    "`bright cyan`%s`cyan` is pleased with her win.",
    "`bright cyan`%s's`cyan` opponent is headed for the chopping block.",
    "`bright cyan`%s`cyan` scored several hits to win with an odd wing bashing.",
    "`bright cyan`%s`cyan` flaps around after his win.",
    "`bright cyan`%s`cyan` is the talk of the town after that incredible win.",
    "`bright cyan`%s`cyan` struggles to victory.",
    "`bright cyan`%s`cyan` wins again.  Showing no mercy.",
    "`bright cyan`%s`cyan` is cradled by his owner after that had win."};

}  // namespace

// The name is copied with "%s" into a buffer of kCockNameSize, so at most 14 characters and the
// terminator are kept; every name in kNames fits. The index comes from g_rand(15) into the
// sixteen-entry table.
void GetCockName(char name[kCockNameSize]) {
  std::snprintf(name, kCockNameSize, "%s", kNames[g_rand(15)]);
}

void NameBirds(char names[kBirds + 1][kCockNameSize]) {
  // Index 0 belongs to no bird; it is set to an empty string so the slot still holds a terminated
  // string.
  names[0][0] = '\0';
  for (int bird = 1; bird <= kBirds; ++bird) {
    bool taken;
    do {
      GetCockName(names[bird]);
      taken = false;
      // Each new name is checked only against the birds already named (1 to bird-1), without
      // regard to case. On any match the whole draw repeats, so the eight names of a game all
      // differ.
      for (int other = 1; other < bird; ++other) {
        if (strcasecmp(names[other], names[bird]) == 0) taken = true;
      }
    } while (taken);
  }
}

const char* GetCockDeath(const char* name) {
  // The lines are the program's own; the name is a bird name from the table,
  // put in by plain string building, never read as a format.
  static char line[160];
  // Every kWinnerLines entry must contain "%s"; the assert stops at a line without one.
  const char* pattern = kWinnerLines[g_rand(15)];
  const char* at = std::strstr(pattern, "%s");
  assert(at != nullptr);
  // The line is split at its "%s": "%.*s" prints the first (at - pattern) characters, then the
  // name, then the rest. The rest is passed as an argument, so anything in it prints as it stands.
  // The result goes into the static 160-byte buffer and is cut off there if too long.
  std::snprintf(line, sizeof line, "%.*s%s%s", static_cast<int>(at - pattern), pattern, name,
                at + 2);
  return line;
}

int CockTurn(CockBout& bout, int weighted_value) {
  // Only an undecided bout may be played on.
  assert(bout.winner == 0);
  int x, y;
  // In a weighted turn, x is drawn from a range that grows with b's number and y from one that
  // grows with a's. The lower-numbered bird therefore tends to draw the smaller value and is hit
  // less. For a=1, b=8, x comes from about g_rand(8..11) and y from g_rand(1..4), so B is usually
  // the one hit.
  if (g_rand(5) == weighted_value) {
    x = g_rand(static_cast<int16_t>(g_rand(3) + bout.b));
    y = g_rand(static_cast<int16_t>(g_rand(3) + bout.a));
  } else {
    // An unweighted turn gives both birds the same chance.
    x = g_rand(10);
    y = g_rand(10);
  }
  // A larger y means A is hit, and a larger x means B is hit; equal values hit nobody.
  if (y > x) {
    --bout.hits_a;
    // A bird loses only when its count goes below zero. Starting from 20, it takes 21 hits, the
    // last leaving -1.
    if (bout.hits_a < 0) bout.winner = bout.b;
    return 1;
  }
  if (x > y) {
    --bout.hits_b;
    if (bout.hits_b < 0) bout.winner = bout.a;
    return 2;
  }
  return 0;
}

int CockFightToEnd(CockBout& bout, int weighted_value) {
  while (bout.winner == 0) CockTurn(bout, weighted_value);
  return bout.winner;
}

CockFightDraw DrawCockFight(int a, int b, int weighted_value) {
  CockFightDraw draw;
  draw.a = a;
  draw.b = b;
  CockBout bout;
  bout.a = a;
  bout.b = b;
  while (bout.winner == 0) draw.turns.push_back(static_cast<int8_t>(CockTurn(bout, weighted_value)));
  draw.winner = bout.winner;
  return draw;
}

CockTourneyDraw DrawCockTourney(const int16_t slots[kBirds + 1]) {
  CockTourneyDraw draw;
  int round[kBirds + 1];
  // round[] is copied from the int16_t slots and then rewritten in place, round by round.
  for (int k = 0; k <= kBirds; ++k) round[k] = slots[k];
  int fight = 0;
  for (int birds = kBirds; birds > 1; birds /= 2) {
    for (int i = 1; i < birds; i += 2) {
      // Tournament fights are drawn with weighted_value 2. A side bet replays this same draw, so
      // it keeps that weighting rather than a match's 1.
      draw.fights[fight] = DrawCockFight(round[i], round[i + 1], 2);
      // The winner of pair (i, i+1) moves to slot (i+1)/2. For example, i=1, 3, 5, 7 puts the
      // winners in slots 1 to 4, then the semi-finals put theirs in 1 and 2, and the final in 1.
      // This makes 4 + 2 + 1 = 7 fights, and round[1] ends up as the champion.
      round[(i + 1) / 2] = draw.fights[fight].winner;
      ++fight;
    }
  }
  assert(fight == kBirds - 1);
  draw.champion = round[1];
  return draw;
}

void SeedBracket(int16_t slots[kBirds + 1]) {
  // A zero marks an empty slot; slot 0 stays zero.
  for (int slot = 0; slot <= kBirds; ++slot) slots[slot] = 0;
  for (int bird = 1; bird <= kBirds; ++bird) {
    int slot;
    do {
      // The draw repeats until it lands on an empty slot.
      slot = g_rand(7) + 1;
    } while (slots[slot] != 0);
    slots[slot] = static_cast<int16_t>(bird);
  }
}

CockBet CheckCockBet(int64_t typed, int32_t gold) {
  // The checks run in order, so the first failing one is reported. For 5,000,000,000 the result is
  // kNegative, not kOverMaximum. For 150,000 with 200,000 gold it is kOverMaximum, and for 500
  // with 300 gold it is kOverGold.
  if (typed < 0 || typed > std::numeric_limits<int32_t>::max()) return CockBet::kNegative;
  if (typed == 0) return CockBet::kZero;
  if (typed > kCockMaxBet) return CockBet::kOverMaximum;
  if (typed > gold) return CockBet::kOverGold;
  return CockBet::kOk;
}

int64_t CockMatchWin(int chosen, int a, int b, int32_t bet) {
  // The favourite is the lower number. For a=2 and b=9, a bet of 10 on 2 pays 20, and on 9 it pays
  // (7 + 1) × 10 = 80.
  const int favourite = a < b ? a : b;
  if (chosen == favourite) return 2 * static_cast<int64_t>(bet);
  return static_cast<int64_t>(std::abs(a - b) + 1) * bet;
}

// For bird 6 and a bet of 100 the payout is 2 × 100 × 6 = 1200, twelve times the bet. The product
// is taken in 64 bits.
int64_t CockTourneyWin(int bird, int32_t bet) { return 2 * static_cast<int64_t>(bet) * bird; }
