// What the games of chance share on screen: the graphics test, their pop-up
// windows with the press-any-key line, and the digit line they read amounts from.
#pragma once

#include <cstdint>

// True when the caller has ANSI or RIP graphics.
bool GameGraphics();

// Opens a window from column 5 to 75 between `top` and `bottom` with the
// games' colours (border 9, title 11, inside 0) and sets the text attribute 3.
void* GameWindow(int top, int bottom, const char* title);

// "< Press any key to continue >" at column 26 of `row`, then one key.
void KeyLine(int row);

// Reads a line of at most `max_digits` digits and returns its value; an empty
// line is 0.  The value is exact (up to 18 digits), so a caller can tell a
// number that does not fit 32 bits.
int64_t ReadDigits(int max_digits);

// The answer to a bet of 0: in a window titled `title` (or as plain lines),
// "You may not <refused>have a bet of 0 gold." and "B)et again or L)eave the
// game?"; returns the key typed, in upper case.  `refused` is our own words
// ("" or "fold on a hand or "), shown as they are.
char ZeroBetChoice(const char* title, const char* refused);
