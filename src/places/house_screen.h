// How every room of the boardinghouse opens: its screen from a clear page and,
// for ANSI callers, the cursor at the row its text starts on.
#pragma once

// Clears the screen, sends screen `name` and, in ANSI mode, puts the cursor
// at `row`, column 1.
void ShowHouseScreen(const char* name, int row);
