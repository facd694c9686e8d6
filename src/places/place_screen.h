// What every scene on the trail and in the trailer does the same way: its
// screen from the top, the graphics test, a bare key wait and the record write.
#pragma once

#include <cstdint>

// Clears the screen, sends screen `name` and, for ANSI callers, puts the
// cursor to row 1, column 1 so the scene's text is written from the top.
void ShowPlace(const char* name);

// True when the caller's terminal is in ANSI or RIP mode.
bool PlaceGraphics();

// Waits for any key (the key itself is not used).
void WaitKey();

// Writes the caller's record to the host player file under his account.
// False when it could not be written.
bool SavePlayer();

// Sends one chat line (lines 2 and 3 empty) to the callers in the Kordrum on
// every other node.
void AnnounceLine(const char* line);
