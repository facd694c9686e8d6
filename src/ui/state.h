// The screens' state of this visit: whether the caller's terminal answered
// the Ctrl-E test.
#pragma once

#include <cstdint>

// 1 when the caller's terminal answered the Ctrl-E test (set by start-up);
// screens then wait and drop the keys the terminal sent.
extern uint8_t answered;

// Back to the state of a fresh process.  For test fixtures.
void ResetUiState();
