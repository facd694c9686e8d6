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
  int saved_row, saved_col;
  // Parser state (private to shadow.cpp).
  int state;
  int params[16];
  int nparams;
  bool private_marker;
};

// The kit's one shadow screen.
ShadowScreen& kit_shadow();

// Blank screen, cursor home, attribute 7.
void shadow_reset(ShadowScreen& s);

// Runs CP437 bytes (with ANSI.SYS sequences) through the interpreter: cursor
// moves and positioning (CUU CUD CUF CUB CUP HVP), save/restore (ESC[s ESC[u
// and ESC 7/8), erase display/line (ED EL), SGR (bold, blink, colours, reset),
// CR LF BS TAB, and auto-wrap at column 80 (deferred, as VT terminals do),
// scrolling at the bottom.  Unknown sequences are consumed.
void shadow_feed(ShadowScreen& s, const unsigned char* bytes, size_t n);
