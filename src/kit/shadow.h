// The kit's shadow copy of the caller's 80x25 screen, kept current by an ANSI
// interpreter (one state table) over every byte the kit sends.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SHADOW_COLS = 80;
constexpr int SHADOW_ROWS = 25;
constexpr int SHADOW_MAX_PARAMS = 32;  // CSI parameters kept; more spoil the sequence

struct ShadowCell {
  unsigned char ch;    // CP437 character
  unsigned char attr;  // PC attribute byte
};

// The pen: what an SGR sets, kept apart as the terminal keeps it (bold and a
// bright colour are two things there, one bit in a PC attribute).
struct ShadowPen {
  unsigned char fg, bg;  // PC colour numbers 0-7
  bool bold;             // SGR 1
  bool bright_fg;        // SGR 90-97 or an extended colour 8-15
  bool blink;            // SGR 5
  bool reverse;          // SGR 7
};

struct ShadowScreen {
  ShadowCell cells[SHADOW_ROWS][SHADOW_COLS];
  int row, col;            // cursor, 0-based
  unsigned char attr;      // current attribute as cells take it (derived from pen)
  ShadowPen pen;
  bool wrap_pending;       // a character was written in column 80
  // One cursor slot for ESC[s/ESC[u and ESC 7/8, as in xterm; ESC 7 also
  // keeps the pen (ESC[s keeps the position only, as ANSI.SYS does).
  int saved_row, saved_col;
  ShadowPen saved_pen;
  // Parser state (private to shadow.cpp).
  int state;
  int params[SHADOW_MAX_PARAMS];  // -1 = parameter left empty
  int nparams;
  bool overflow;           // more parameters than params holds
  bool ignore;             // private, malformed or cut off: consumed, not carried out
  // Set when ESC[2J cleared the screen and homed the cursor; the output path
  // reads and clears it (VT-style terminals do not home on a clear).
  bool erased_home;
};

// The kit's one shadow screen.
ShadowScreen& kit_shadow();

// Blank screen, cursor home, attribute 7.
void shadow_reset(ShadowScreen& s);

// Sets the pen to a PC attribute as the kit's own SGR for it sets it.
void shadow_set_attr(ShadowScreen& s, unsigned char attr);

// True when the pen is exactly what an SGR for `attr` from the kit gives.
bool shadow_pen_is(const ShadowScreen& s, unsigned char attr);

// What the output path does with a byte after the interpreter took it.  The
// caller's terminal must end up with the same screen as the shadow: a
// sequence the shadow does not carry out is not sent.
enum class ShadowVerdict : uint8_t {
  kSend,       // send the byte: text, or a control that acts at once
  kHold,       // part of a sequence not yet complete: keep it back
  kSkip,       // a byte inside a sequence that does nothing: leave it out
  kRestart,    // ESC inside a sequence: drop what was held, hold this byte
  kSendHeld,   // the sequence is complete and carried out as the terminal does
  kDropHeld,   // the sequence ends here and is not sent: it was not carried
               // out, or only the shadow needs it (a cursor save)
  kRewrite,    // a colour change modelled in part: send the pen the shadow holds
  kSendCursor, // a cursor restore: send the position the shadow now holds
  kSendCursorPen,  // a cursor and colour restore: send the position and the pen
  kAbortSend,  // a glyph that broke a sequence: drop what was held, send the byte
};

// Runs one CP437 byte through the interpreter.
ShadowVerdict shadow_feed_byte(ShadowScreen& s, unsigned char b);

// Runs CP437 bytes (with ANSI.SYS sequences) through the interpreter: cursor
// moves and positioning (CUU CUD CUF CUB CNL CPL CHA VPA CUP HVP), save and
// restore (ESC[s ESC[u, ESC 7/8), erase display/line/characters (ED EL ECH;
// ED 2 also homes), insert/delete characters and lines (ICH DCH IL DL),
// index, next line and reverse index (ESC D E M), SGR (bold, blink, reverse,
// the 8 colours, bright 90-97, backgrounds 100-107, 38/48 extended colours to
// the nearest of the 16, reset), CR LF BS TAB, FF (clear and home, for plain
// callers), and auto-wrap at column 80 (deferred, as VT terminals do: the
// next character wraps first), scrolling at the bottom.  Erased and
// scrolled-in cells take the current attribute.  Only NUL BEL BS TAB LF VT FF
// CR ESC act; every other byte is a CP437 glyph.  CAN and SUB end a sequence
// unfinished.  Other sequences are consumed.
void shadow_feed(ShadowScreen& s, const unsigned char* bytes, size_t n);

// True when the interpreter is between sequences (not inside an escape).
bool shadow_in_ground(const ShadowScreen& s);

// Writes the SGR that gives the terminal the shadow's pen ("ESC[0;...m");
// returns its length (at most 24).
size_t shadow_pen_sgr(const ShadowScreen& s, char* out);
