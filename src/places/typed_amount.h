// Amounts the caller types at the beggar, the bribe and the gypsy's prompts:
// the line's leading number, never wrapped past the width it is kept in.
#pragma once

#include <cstdint>

// The leading number of `text` as atol reads it (leading blanks, a sign,
// digits; no digits give 0), held within the signed 32-bit range.
int32_t TypedAmount32(const char* text);

// The same, held within the signed 16-bit range.
int16_t TypedAmount16(const char* text);

// Reads a line of at most `length` characters (codes 32 to 127) into a
// buffer of length + 1 bytes.
void ReadAmountLine(char* buffer, int length);
