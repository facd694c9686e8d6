// What the session keeps for the rest of the kit: the inactivity clock that
// arriving keys reset.
#pragma once

// Resets the inactivity clock (a key arrived).
void session_key_arrived();

// Test hook: moves the session's clock forward by `ms` milliseconds.
void session_advance_clock(long long ms);
