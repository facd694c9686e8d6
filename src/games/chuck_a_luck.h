// Minerva's three-dice game, played at her table in the trailer: bet, pick a
// number, two or three of it on the dice pay twice or thrice the bet.
#pragma once

#include <cstdint>

// One throw of the three dice with the module's generator: the values, how
// many show `chosen`, the winnings announced (bet x matches for two or three)
// and the gold handed back (the bet plus the winnings; nothing for fewer).
struct DiceThrow {
  int dice[3];
  int matches;
  int64_t winnings;
  int64_t payback;
};
DiceThrow ThrowDice(int chosen, int32_t bet);

// Plays throws until the caller declines or bets 20 gold or less.  The gold
// is written to the host player file after every throw.
void ChuckALuck();

