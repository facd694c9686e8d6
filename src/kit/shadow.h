// The kit's shadow copy of the caller's 80x25 screen, kept current by an ANSI
// interpreter (one state table) over every byte the kit sends.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SHADOW_COLS = 80;
constexpr int SHADOW_ROWS = 25;

struct ShadowCell {
  unsigned char ch;    // CP437 character
  unsigned char attr;  // PC attribute byte
};

struct ShadowScreen {
  ShadowCell cells[SHADOW_ROWS][SHADOW_COLS];
  int row, col;            // cursor, 0-based
  unsigned char attr;      // current attribute
  bool wrap_pending;       // a character was written in column 80
  bool reverse;            // reverse video on: attr holds the swapped colours
  int saved_row, saved_col;
  // ESC 7 also keeps the attribute (ESC[s keeps the position only, as
  // ANSI.SYS does).
  unsigned char saved_attr;
  bool saved_reverse;
  // Parser state (private to shadow.cpp).
  int state;
  int params[16];          // -1 = parameter left empty
  int nparams;
  bool ignore;             // private, malformed or too long: consumed, not carried out
  // Set when ESC[2J cleared the screen and homed the cursor; the output path
  // reads and clears it (VT-style terminals do not home on a clear).
  bool erased_home;
};

// The kit's one shadow screen.
ShadowScreen& kit_shadow();

// Blank screen, cursor home, attribute 7.
void shadow_reset(ShadowScreen& s);

// Runs CP437 bytes (with ANSI.SYS sequences) through the interpreter: cursor
// moves and positioning (CUU CUD CUF CUB CUP HVP), save/restore (ESC[s ESC[u
// keep the position, ESC 7/8 also the attribute), erase display/line (ED EL;
// ED 2 also homes), SGR (bold, blink, reverse, colours, reset), CR LF BS TAB,
// FF (clear and home, for plain callers), and auto-wrap at column 80
// (deferred, as VT terminals do: the next character wraps first), scrolling
// at the bottom.  Erased and scrolled-in cells take the current attribute.
// Only NUL BEL BS TAB LF VT FF CR ESC act; every other byte is a CP437 glyph.
// Unknown and private sequences are consumed.
void shadow_feed(ShadowScreen& s, const unsigned char* bytes, size_t n);

// True when the interpreter is between sequences (not inside an escape).
bool shadow_in_ground(const ShadowScreen& s);
