// The cockfights' screens: the pictures, the birds in the pit and the pair
// announced, the bracket with its fights and winners, the caller's choice and
// bet, the result, and the rules.
#pragma once

#include <cstdint>

#include "games/cock_rules.h"

// Sends picture `name`; in ANSI the cursor goes back to row 1, column 1.
void SendPicture(const char* name);

// The pit (VORN0019): the eight birds and the announced fight A and B.
void ShowPit(CockNames names, const int fight[2]);

// The bracket (VORN0020): every slot's bird, and the first fight.
void ShowBracket(CockNames names, const int16_t slots[kBirds + 1]);

// The pair about to fight in the bracket, with their life bars.
void ShowPairInBracket(CockNames names, const int fight[2]);

// The winner of a bracket fight in the next stage; `first_slot` is the
// fight's first slot (1, 3, 5, 7 opening; 1, 3 semi-final; 0 the final).
void ShowBracketWinner(CockNames names, int winner, int stage, int first_slot);

// The match picture (VORN0022) with the two birds' names and numbers.
void ShowMatch(CockNames names, const int fight[2]);

// The caller's bird beside its place on the picture (`row`, `col`), or a line.
void ShowChoice(int row, int col, const char* name);

// The bet beside the chosen bird on the picture at `row`, `col`, or a line.
void ShowBet(int row, int col, int32_t bet);

// The winner picture (VORN0021), the winner's death line and what the bet
// brought on this `contest` ("match" or "Tournament").
void AnnounceWinner(const char* winner, int64_t winnings, const char* contest);

// Offers the rules (first game only) and shows them on Y; true when the
// caller chose to quit.
bool CockInstructions();
