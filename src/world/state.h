// The shared world's state of this visit: the node the current opponent plays
// on, the chat and action line buffers, the opponent's name and the echo flag.
#pragma once

#include <cstdint>

#include "kit/od.h"

// opponent_node when the opponent is a non-player character.
inline constexpr int16_t kNpcOpponentNode = 252;

// Node of the current opponent; kNpcOpponentNode for a non-player character.
// Whoever makes a non-player character the opponent sets it (the record
// reader does not).
extern int16_t opponent_node;

// Name of the character a chat verb is aimed at; the module that sends such a
// verb fills it.
extern char opp_name[21];

// The chat lines and action lines ChatAction fills (120 bytes each).
extern char line1[120], line2[120], line3[120];
extern char act1[120], act2[120], act3[120];

// Non-zero: announcements to every node include the own node too.
extern uint8_t echo;

// The whole screen as ListOnLine found it: its callers restore it afterwards.
extern unsigned char screen[OD_SCREEN_BUFFER_SIZE];

// The own node as a number (od_control.od_node, set from the command line).
int OwnNode();

// Back to the state of a fresh process.  For test fixtures.
void ResetWorldState();
