// What the session keeps for the rest of the kit: the inactivity clock that
// arriving keys reset.
#pragma once

// True once a stop signal arrived or the caller's line was found dead: every
// wait, retry and long loop of the module ends early then.
bool session_hung_up();

// Resets the inactivity clock (a key arrived).
void session_key_arrived();

// Test hook: moves the session's clock forward by `ms` milliseconds.
void session_advance_clock(long long ms);
