// The kit's key buffer, filled from the wire through the one escape-sequence
// decoder: what od_get_key, line input and the field editor take keys from.
#pragma once

// Keys that have no character, as the decoder hands them out: above the byte
// range, so that no menu, answer or line can take one for a letter.
enum KitKey : int {
  kKeyUp = 0x100,
  kKeyDown,
  kKeyRight,
  kKeyLeft,
  kKeyHome,
  kKeyEnd,
  kKeyInsert,
  kKeyDelete,
  kKeyPageUp,
  kKeyPageDown,
  kKeyF1,  // kKeyF1 + n - 1 is Fn, up to F12
  kKeyF12 = kKeyF1 + 11,
};

// How long a lone ESC (or the start of a sequence) is held for the rest of
// its sequence, counted from the last byte that arrived.
constexpr int kEscapeWaitMs = 300;

// Moves the bytes waiting on stdin through the decoder into the buffer,
// without blocking.  A CR followed by LF or NUL becomes one key; lone NULs are
// dropped.  Escape sequences become one KitKey each, unknown ones are
// swallowed whole, and an ESC whose sequence did not follow within
// kEscapeWaitMs is the ESC key.
void keys_pump();
// True when a decoded key is in the buffer.
bool keys_waiting();
// Milliseconds until a held escape sequence is decided (0: at the next pump),
// or -1 when nothing is held.
int keys_held_ms();
// Takes the next key (a byte or a KitKey); -1 when the buffer is empty.
int keys_take();
// Empties the buffer and forgets a held sequence (the wire is left alone).
void keys_clear();

// The next key, a byte or a KitKey; 0 when none is waiting and wait is false.
// A held ESC counts as not yet typed.
int kit_get_key(bool wait);
