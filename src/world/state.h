// The shared world's state of this visit: the node the current opponent plays
// on.
#pragma once

#include <cstdint>

// opponent_node when the opponent is a non-player character.
inline constexpr int16_t kNpcOpponentNode = 252;

// Node of the current opponent; kNpcOpponentNode for a non-player character.
// Whoever makes a non-player character the opponent sets it (the record
// reader does not).
extern int16_t opponent_node;

// Back to the state of a fresh process.  For test fixtures.
void ResetWorldState();
