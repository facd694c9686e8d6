// The kit's key buffer, filled from the wire: what od_get_key and the other
// input routines take keys from.
#pragma once

// Moves the keys waiting on stdin into the buffer without blocking.  A CR
// followed by LF or NUL becomes one key; lone NULs are dropped.
void keys_pump();
// True when a key is in the buffer.
bool keys_waiting();
// The next key without taking it; -1 when the buffer is empty.
int keys_peek();
// Takes the next key; -1 when the buffer is empty.
int keys_take();
// Empties the buffer (the wire is left alone).
void keys_clear();
