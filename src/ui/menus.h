// Hot-key menus that keep the shared world alive while they wait, prompt boxes,
// the amount prompt, the three pauses and the millisecond wait.
#pragma once

#include <unistd.h>

#include <cstdint>

// Waits for a menu key and returns it in upper case.  Keys typed before the
// call are thrown away.  With polltime 0 it blocks for the key, then processes
// incoming actions and runs the death check once.  Otherwise it polls: actions
// on passes 0, 3, 6, ..., the death check every pass, and between passes the
// wait of mswait(polltime) in whole ticks (one more with time_op Windows; see
// MenuPassMs); a key ends that wait at once and its pass is completed before
// the key is returned (see menu_passes.h).
char GetMenu();

// The two things GetMenu runs between keys live above this layer; start-up
// installs them: ProcessIGMAction (the action queue) and Alive (the death
// check).  A hook left null is skipped.
using MenuHook = void (*)();
void SetMenuHooks(MenuHook process_actions, MenuHook check_alive);

// True while the kit's wait is woken by the node's own action queue (the
// world's queue watch): GetMenu then waits for the key without polling, and
// processes actions and runs the death check when the queue wakes it.  False
// (the default) keeps the polling passes.
void SetMenuQueueWatch(bool watched);

// One-key prompt: ANSI and RIP callers get a "Make your choice" window (rows
// 10-13, or 20-23 when `lower`), plain callers the texts where the cursor is.
// Returns the first key for choices "ANY" (any case), otherwise waits for a key
// listed in `choices` (upper case, as GetMenu returns it).  text1 and text2 are
// printed as outside text: colour names switch, nothing is a format.
char PromptBox(const char* text1, const char* text2, const char* choices, int lower);

// One-line text prompt in an "Answer" window: at most `length` characters from
// `low` to `high` into `buffer` (which holds length + 1).
void PromptString(const char* text1, char* buffer, int length, unsigned char low,
                  unsigned char high, int lower);

// Amount prompt in an "Enter an Amount" window (at most 9 digits): the number
// typed, 0 for an empty line.  What the amount buys is the caller's business
// (world/amount.h takes gold or gems with it).
int32_t ReadAmount(const char* text1, const char* text2);

// The three pauses: 25 blanks, a "Press any key to continue" prompt, any key.
// Pause ends the line after the key (the original's pause(): POSIX owns that
// name); pausebottom leaves the cursor on the last screen line; BluePause is
// Pause in cyan.
void Pause();
void pausebottom();
void BluePause();

// POSIX pause() waits for a signal, forever here: a call to it where the
// module's Pause was meant is refused at compile time.
extern "C" int pause() __attribute__((deprecated("the module's pause is Pause() (ui/menus.h)")));

// Waits in whole 55 ms timer ticks: MswaitTicks(ms) + 1 of them from the call
// (tick_wait.h), so mswait(0) waits one tick and mswait(500) nine.  Keys typed
// meanwhile stay in the buffer; nothing ends the wait early.
void mswait(int ms);
