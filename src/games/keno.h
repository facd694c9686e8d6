// Keno at the parlor's table: eight picks against twenty numbers drawn, card
// after card until the caller answers N.
#pragma once

#include <cstdint>

// The game; returns when the caller answers N or leaves at the stake.
void Keno();

// Offers the rules and shows them on Y.
void Keno_instruct();

// Asks for the stake and takes it from the caller's gold; false when he leaves.
bool Keno_bet(int32_t* stake);

// Reads eight different picks 1..80, marking each on the card.
void Get_num(int16_t picks[8]);

// Draws twenty numbers, counts and shows the matches, adds the win to the gold.
void Winnings(const int16_t picks[8], int32_t stake);

// Marks a number on the card: mode 1 a pick, 0 a number drawn, -5 a match.
void Display_num(int16_t number, int mode);
