// Telegrams between nodes, the three-line chat entry they use, and the
// resolver that turns a typed node number, player number or name into a character.
#pragma once

#include <cstdint>

// The telegram dialogue (the trail's T key): asks for a node, a number or a
// name, reads up to three lines and sends them to that node's queue.
void SendTelegram();

// Reads up to three lines into the 120-byte buffers.  In a window (ANSI,
// AVATAR, RIP) titled `title`, the first field starts with `first_char` (0 for
// none); on a plain terminal the lines are typed one after another.  Either
// way line 1 starts with `name`, and lines 2 and 3 are indented under its
// text.  An empty line 1 means nothing was entered.
void GetChatLines(char* line1, char* line2, char* line3, char first_char, const char* name,
                  const char* title);

// Resolves `text` into `opponent`: 0 when found, -1 after a message.  With
// on_line 1 it looks among the callers now on-line (a node number or a name;
// sets opponent_node), with in_chat 1 among those in the Kordrum (their
// handles become the opponent's name, non-player characters answering for
// names no one on-line has).  With on_line 0 it looks at every character: a
// player number (1 = the first record; deleted records and numbers past the
// end are refused) or a name in the roster.  A partial name is offered with
// "Do you mean %s (Y/n) ?", and declining goes on to the next.
int16_t CheckInput(const char* text, int16_t on_line, int16_t in_chat);

// True when `text` is a number as the resolver reads one: its leading number
// n is not 0 and printing n gives the text again (case ignored).  n goes to
// `number`.
bool TypedNumber(const char* text, long* number);
