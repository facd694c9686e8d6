// Keno's rules apart from the screen: the card's layout, the draw of twenty
// numbers, the matches against eight picks and the pay table.
#pragma once

#include <cstdint>

constexpr int kKenoPicks = 8;
constexpr int kKenoDraws = 20;
constexpr int kKenoNumbers = 80;

// The pay factor for a number of matches (0..8).
int32_t KenoFactor(int matches);

// The win for a stake and a number of matches, exact in 64 bits.
int64_t KenoWin(int32_t stake, int matches);

// Where number n (1..80) stands on the card: its row and the first column of
// its four-column cell.
void KenoCell(int n, int* row, int* col);

// One draw of the house: twenty different numbers 1..80 in the order drawn,
// each drawn as a random 0..79 plus 1 until it is still in the pool.
void KenoDraw(int16_t drawn[kKenoDraws]);

// How many of the eight picks are among the `count` first numbers drawn.
int KenoMatches(const int16_t picks[kKenoPicks], const int16_t* drawn, int count);

// True when `number` is one of the picks.
bool KenoPicked(const int16_t picks[kKenoPicks], int16_t number);
