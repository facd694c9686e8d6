// The bank courier's arithmetic: a deposit or withdrawal of n coins between the
// gold on hand and the bank, less her fee of one part in a hundred.
#pragma once

#include <cstdint>

// The fee factors as the bank has always held them: the doubles nearest 0.99
// (a hair below) and 1.01 (a hair above).  Products with them are formed in
// extended precision and truncated toward zero.
constexpr double COURIER_KEEP = 0.99;
constexpr double COURIER_CHARGE = 1.01;

struct Purse {
  int32_t gold;  // gold on hand
  int32_t bank;  // gold in the bank
};

// n (1 or more) moves from gold to bank, the bank receiving n x 0.99.  n of 1,
// or more than the gold on hand, moves everything.  A bank cannot pass the
// signed 32-bit limit: only as much as it can still take moves, the rest
// stays on hand.  False when that limit kept some of what was asked.
bool CourierDeposit(Purse& purse, int32_t n);

// n (1 or more) moves from bank to gold, the bank giving up n x 1.01.  n of 1,
// or a bank holding less than n x 1.01, moves everything, the gold receiving
// 0.99 x the bank.  Gold on hand cannot pass the signed 32-bit limit: only as
// much as it can still take is paid out, the rest stays in the bank.  False
// when that limit kept some of what was asked.
bool CourierWithdraw(Purse& purse, int32_t n);

// trunc(n x factor) in extended precision, held within the signed 32-bit range.
int32_t CourierProduct(int32_t n, double factor);
