// Hot-key menus that keep the shared world alive while they wait, prompt boxes,
// the amount prompt, the three pauses and the millisecond wait.
#pragma once

#include <cstdint>

// Waits for a menu key (upper case), processing incoming actions every third
// pass and running the death check every pass.
char GetMenu();

// One-key prompt in a "Make your choice" window; choices "ANY" takes any key.
char PromptBox(const char* text1, const char* text2, const char* choices, int lower);

// One-line text prompt in an "Answer" window.
void PromptString(const char* text1, char* buffer, int length, unsigned char low,
                  unsigned char high, int lower);

// Amount prompt; kind 1 gold, 0 gems, 3 any number.  Takes gold or gems from
// the caller (and writes the record); 0 when refused.
int32_t GetAmount(const char* text1, const char* text2, int kind);

void pause();
void pausebottom();
void BluePause();

// Waits `ms` milliseconds (at least one 55 ms tick's worth, as the original
// timer did); keys typed meanwhile stay in the buffer.
void mswait(int ms);
