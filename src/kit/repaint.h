// Repainting parts of the caller's screen from saved cells: what screen
// restore and window removal share.  ANSI/RIP callers only.
#pragma once

#include "kit/shadow.h"

// True for the bytes the interpreter acts on (NUL, BEL, BS, TAB, LF, VT, FF,
// CR, ESC); every other CP437 byte is a glyph.
bool kit_is_control_byte(unsigned char b);

// Moves the caller's cursor to `row`, `col` (0-based, clamped).
void repaint_goto(int row, int col);

// Writes `n` cells from `row`, `col` (0-based) on one row, switching the
// attribute only where it changes.  Control bytes are written as blanks.
// The bottom-right cell is put there without writing into it (see below).
void repaint_cells(int row, int col, const ShadowCell* cells, int n);

// Puts a cell into the bottom-right corner without writing a character
// there, which scrolls terminals that wrap at once (as ANSI.SYS does): a
// blank by erasing to the end of the line in its colours, anything else by
// writing it one cell to the left and inserting a blank before it.
void repaint_bottom_right(ShadowCell cell);

// True for a cell that shows nothing but its background.
inline bool repaint_is_blank(ShadowCell c) {
  return c.ch == ' ' || c.ch == 0 || kit_is_control_byte(c.ch);
}

// Puts back a saved cursor, pending wrap and attribute.  A pending wrap is
// rebuilt by writing the row's last cell again, as it stands on the shadow.
void repaint_cursor(int row, int col, bool wrap_pending, unsigned char attr);
