// Minerva's three-dice game, played at her table in the trailer: bet, pick a
// number, two or three of it on the dice pay twice or thrice the bet.
#pragma once

#include <cstdint>

// Plays throws until the caller declines or bets 20 gold or less.  The gold
// is written to the host player file after every throw.
void ChuckALuck();

