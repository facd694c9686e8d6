// How every room of the boardinghouse opens: its screen from a clear page and,
// for ANSI callers, the cursor at the row its text starts on.
#pragma once

// Clears the screen, sends screen `name` and, in ANSI mode, puts the cursor
// at `row`, column 1.
void ShowHouseScreen(const char* name, int row);

// "he"/"she" style words by sex: the first for a male (sex 0), the second for
// a female.
inline const char* BySex(unsigned char sex, const char* male, const char* female) {
  return sex == 0 ? male : female;
}
