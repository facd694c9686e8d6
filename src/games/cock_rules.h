// The cockfights' rules apart from the screen: the birds' names, the winner
// lines, a fight turn by turn, the bracket, the bets allowed and the payouts.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kBirds = 8;
constexpr int kCockNameSize = 15;     // up to 14 characters
constexpr int32_t kCockMaxBet = 100000;
constexpr int kCockStartHits = 20;

// The birds' names of one game: names[1] to names[8], names[0] unused.
using CockNames = char[kBirds + 1][kCockNameSize];

// A random bird name (one of sixteen) into `name`.
void GetCockName(char name[kCockNameSize]);

// Names birds 1..8 (names[0] unused), each drawn again while another bird of
// the game has it already, compared without regard to case.
void NameBirds(char names[kBirds + 1][kCockNameSize]);

// A random winner line for `name`, in a buffer the next call overwrites.
const char* GetCockDeath(const char* name);

// One fight between birds `a` and `b` (their numbers are their ranks).
struct CockBout {
  int a = 0, b = 0;
  int16_t hits_a = kCockStartHits, hits_b = kCockStartHits;
  int winner = 0;  // the winning bird's number once decided
};

// Plays one turn.  A turn is weighted when a random 0..5 equals
// `weighted_value` (1 in a match, 2 in a tournament fight without a bet).
// Returns 1 when A was hit, 2 when B was hit, 0 when nobody was.
int CockTurn(CockBout& bout, int weighted_value);

// Turns until a winner is known; returns it.
int CockFightToEnd(CockBout& bout, int weighted_value);

// A whole fight drawn before any of it is shown: what each turn did, in order
// (CockTurn's 0, 1 or 2), and the winner.  Showing it draws nothing more for
// the outcome, so a caller who stops watching changes nothing.
struct CockFightDraw {
  int a = 0, b = 0;
  int winner = 0;
  std::vector<int8_t> turns;
};
CockFightDraw DrawCockFight(int a, int b, int weighted_value);

// A tournament drawn whole: the opening fights of slots 1-2, 3-4, 5-6, 7-8,
// the semi-finals and the final, in the order they are fought (all as fights
// without a bet), and the champion.
struct CockTourneyDraw {
  CockFightDraw fights[kBirds - 1];
  int champion = 0;
};
CockTourneyDraw DrawCockTourney(const int16_t slots[kBirds + 1]);

// The bracket of a tournament: slots[1..8] hold birds 1..8 in a random order,
// each bird put in the first empty slot drawn as a random 0..7 plus 1.
void SeedBracket(int16_t slots[kBirds + 1]);

enum class CockBet { kOk, kNegative, kZero, kOverMaximum, kOverGold };

// What a typed bet amounts to; a number that does not fit 32 bits counts as
// negative.
CockBet CheckCockBet(int64_t typed, int32_t gold);

// The winnings on a match won by the caller's bird `chosen` (A or B): twice
// the bet on the favourite (the lower number), else |a - b| + 1 times.
int64_t CockMatchWin(int chosen, int a, int b, int32_t bet);

// The winnings when the caller's bird `bird` wins the tournament.
int64_t CockTourneyWin(int bird, int32_t bet);
