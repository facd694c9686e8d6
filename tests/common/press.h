// Keys for a program in the reference terminal.  A menu throws away keys
// that arrive before it starts waiting, so a key sent the moment the menu is
// drawn may be lost: these helpers type a key again until the program shows
// that it was taken, and wait out a screen that is still being drawn.
#pragma once

#include <string_view>

#include "common/terminal.h"

// Reads output until the program has said nothing new for 200 ms.
void Settle(Terminal& t);

// Types `key` every 200 ms (at most 100 times) until the output so far, its
// escape sequences left out, holds `marker` at least `count` times.  For a
// driver's marker line or a prompt counted over the whole visit.  False when
// it never came.
bool PressUntil(Terminal& t, std::string_view key, std::string_view marker, int count = 1);

// Lets the screen settle, types `key` and waits up to 3 s for the screen to
// show `appears`; four tries.  For menus of the real binary, whose screens
// take a while to draw.  False when the text never came.
bool PressUntilShown(Terminal& t, std::string_view key, std::string_view appears);

// Types `key` (the screen settled first, up to six times, 3 s apart) until
// the program ends; its exit code, or -1.
int PressUntilExit(Terminal& t, std::string_view key);

// Waits until the output so far, escapes left out, holds `text` at least
// `count` times.  False on time-out.
bool WaitCount(Terminal& t, std::string_view text, int count, int timeout_ms = 20000);

// Waits for `text` on the screen, then types `keys`; false (nothing typed)
// when the text never came.
bool Answer(Terminal& t, std::string_view text, std::string_view keys, int timeout_ms = 20000);

// Waits until the screen shows `text` and not `prompt`, typing `key` while
// `prompt` shows (once per 300 ms, so each prompt gets one key).  False on
// time-out or when the program ends first.
bool WaitPastPrompts(Terminal& t, std::string_view text, std::string_view prompt,
                     std::string_view key, int timeout_ms);
