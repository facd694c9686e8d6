// How every room of the boardinghouse opens (its screen from a clear page and,
// for ANSI callers, the cursor at its text's row) and how it writes the caller.
#pragma once

// Clears the screen, sends screen `name` and, in ANSI mode, puts the cursor
// at `row`, column 1.
void ShowHouseScreen(const char* name, int row);

// Writes the caller's record to the host player file at once.
void SaveCaller();
