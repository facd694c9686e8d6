// Screen control (clear, cursor, colours, ANSI text) and the whole-screen save
// and restore, all worked from the shadow screen.
#include <cstdio>
#include <cstring>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/repaint.h"
#include "kit/shadow.h"

namespace {

// The save buffer: 80x25 character/attribute pairs row by row, then cursor
// column and row (1-based), attribute, a flags byte and a marker byte.
constexpr size_t kCursorColAt = SHADOW_ROWS * SHADOW_COLS * 2;
constexpr size_t kCursorRowAt = kCursorColAt + 1;
constexpr size_t kAttrAt = kCursorColAt + 2;
constexpr size_t kFlagsAt = kCursorColAt + 3;
constexpr size_t kMarkerAt = kCursorColAt + 4;
static_assert(kMarkerAt + 1 == OD_SCREEN_BUFFER_SIZE, "screen buffer layout");

constexpr unsigned char kFlagWrapPending = 0x01;
constexpr unsigned char kMarker = 0xA5;  // written by od_save_screen

}  // namespace

// ANSI/RIP callers: erase in the current colours, cursor home.  Plain callers:
// a form feed, which their terminals take as clear screen.
void od_clr_scr() {
  if (kit_has_ansi()) {
    kit_send("\x1b[2J\x1b[H");
  } else {
    kit_send("\f");
  }
  kit_flush();
}

// ANSI/RIP callers: erase to the end of the line.  Plain callers: blanks up to
// column 79 and back again (column 80 is left alone so that no terminal wraps).
void od_clr_line() {
  if (kit_has_ansi()) {
    kit_send("\x1b[K");
    return;
  }
  int blanks = SHADOW_COLS - 1 - kit_shadow().col;
  if (blanks <= 0 || kit_shadow().wrap_pending) return;
  char run[SHADOW_COLS * 2];
  std::memset(run, ' ', static_cast<size_t>(blanks));
  std::memset(run + blanks, '\b', static_cast<size_t>(blanks));
  kit_send(run, static_cast<size_t>(blanks) * 2);
}

// ANSI/RIP callers only; out-of-range positions are clamped to the screen.
void od_set_cursor(int row, int col) {
  if (!kit_has_ansi()) return;
  repaint_goto(row - 1, col - 1);
}

// A PC attribute byte; values outside 0-255 leave the colour as it is.
void od_set_attrib(int attribute) {
  if (attribute < 0 || attribute > 0xFF) return;
  kit_set_attr(static_cast<unsigned char>(attribute));
}

// Foreground 0-15, background 0-15 (8-15 set the blink bit, as on a PC).
void od_set_color(int foreground, int background) {
  kit_set_attr(static_cast<unsigned char>((foreground & 0x0F) | ((background & 0x0F) << 4)));
}

// Text with ANSI sequences, interpreted by the shadow like every other output.
// `remote` false means the sysop's local screen only, which this kit does not
// keep apart from the caller's, so nothing is sent.
void od_disp_emu(const char* text, bool remote) {
  if (text == nullptr || !remote) return;
  kit_send(text);
}

bool od_save_screen(void* buffer) {
  if (buffer == nullptr) return false;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  const ShadowScreen& s = kit_shadow();
  size_t at = 0;
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < SHADOW_COLS; ++c) {
      out[at++] = s.cells[r][c].ch;
      out[at++] = s.cells[r][c].attr;
    }
  }
  out[kCursorColAt] = static_cast<unsigned char>(s.col + 1);
  out[kCursorRowAt] = static_cast<unsigned char>(s.row + 1);
  out[kAttrAt] = s.attr;
  out[kFlagsAt] = s.wrap_pending ? kFlagWrapPending : 0;
  out[kMarkerAt] = kMarker;
  return true;
}

namespace {

constexpr int kSkipBlanks = 8;  // a gap of this many background blanks is jumped over

ShadowCell saved_cell(const unsigned char* in, int r, int c) {
  const unsigned char* p = in + (r * SHADOW_COLS + c) * 2;
  return ShadowCell{p[0], p[1]};
}

// The colours of most blank cells: the screen is cleared in them.
unsigned char background_attr(const unsigned char* in) {
  int count[256] = {};
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < SHADOW_COLS; ++c) {
      ShadowCell cell = saved_cell(in, r, c);
      if (repaint_is_blank(cell)) ++count[cell.attr];
    }
  int best = 0x07;
  for (int a = 0; a < 256; ++a)
    if (count[a] > count[best]) best = a;
  return static_cast<unsigned char>(best);
}

// One saved row onto a screen cleared in `bg`: gaps of kSkipBlanks or more
// background blanks jumped over, and a trailing run of blanks in other
// colours erased to the end of the line.
void restore_row(const unsigned char* in, int r, unsigned char bg) {
  auto plain_blank = [bg](ShadowCell c) { return repaint_is_blank(c) && c.attr == bg; };
  ShadowCell cells[SHADOW_COLS];
  for (int c = 0; c < SHADOW_COLS; ++c) cells[c] = saved_cell(in, r, c);
  int end = SHADOW_COLS;
  const ShadowCell last = cells[SHADOW_COLS - 1];
  if (repaint_is_blank(last)) {
    while (end > 0 && repaint_is_blank(cells[end - 1]) && cells[end - 1].attr == last.attr) --end;
  }
  int c = 0;
  while (c < end) {
    while (c < end && plain_blank(cells[c])) ++c;
    if (c == end) break;
    int run_end = c, gap = 0;
    for (int k = c; k < end && gap < kSkipBlanks; ++k) {
      gap = plain_blank(cells[k]) ? gap + 1 : 0;
      run_end = k + 1;
    }
    if (gap >= kSkipBlanks) run_end -= gap;
    repaint_cells(r, c, cells + c, run_end - c);
    c = run_end;
  }
  if (end < SHADOW_COLS && last.attr != bg) {
    if (r == SHADOW_ROWS - 1 && end == SHADOW_COLS - 1) {
      repaint_bottom_right(last);
    } else {
      repaint_goto(r, end);
      kit_set_attr(last.attr);
      kit_send("\x1b[K");
    }
  }
}

// A plain caller's row as far as it shows something, at most 79 columns:
// a character in column 80 wraps some terminals at once and not others, so
// the line end after it would not land alike.
int plain_length(const unsigned char* in, int r) {
  int len = SHADOW_COLS - 1;
  while (len > 0 && repaint_is_blank(saved_cell(in, r, len - 1))) --len;
  return len;
}

}  // namespace

// ANSI/RIP callers: the screen is cleared in the colours of most of its
// blanks and only what differs from that is painted back (see restore_row),
// then the cursor and attribute.  Plain callers: a cleared screen and the rows' text (columns 1
// to 79), trailing blanks trimmed, and the cursor put back with blanks or
// backspaces; when text stands below the saved cursor's row the cursor stays
// after it, as a plain terminal cannot go up.  A buffer that od_save_screen
// did not fill is refused.
bool od_restore_screen(const void* buffer) {
  if (buffer == nullptr) return false;
  const unsigned char* in = static_cast<const unsigned char*>(buffer);
  int col = in[kCursorColAt] - 1, row = in[kCursorRowAt] - 1;
  if (in[kMarkerAt] != kMarker || col < 0 || col >= SHADOW_COLS || row < 0 || row >= SHADOW_ROWS) {
    return false;
  }

  if (kit_has_ansi()) {
    const unsigned char bg = background_attr(in);
    kit_set_attr(bg);
    kit_send("\x1b[2J\x1b[H");
    for (int r = 0; r < SHADOW_ROWS; ++r) restore_row(in, r, bg);
    repaint_cursor(row, col, (in[kFlagsAt] & kFlagWrapPending) != 0, in[kAttrAt]);
    kit_flush();
    return true;
  }

  kit_send("\f");
  int last_row = SHADOW_ROWS - 1;
  while (last_row > 0 && plain_length(in, last_row) == 0) --last_row;
  const bool cursor_reachable = row >= last_row;
  if (cursor_reachable) last_row = row;
  for (int r = 0; r <= last_row; ++r) {
    if (r > 0) kit_send("\r\n");
    int len = plain_length(in, r);
    char text[SHADOW_COLS];
    for (int c = 0; c < len; ++c) {
      unsigned char ch = in[(r * SHADOW_COLS + c) * 2];
      text[c] = kit_is_control_byte(ch) ? ' ' : static_cast<char>(ch);
    }
    kit_send(text, static_cast<size_t>(len));
    if (r == row && cursor_reachable) {
      const int to = col < SHADOW_COLS - 1 ? col : SHADOW_COLS - 1;
      for (int c = len; c < to; ++c) kit_send(" ", 1);
      for (int c = to; c < len; ++c) kit_send("\b", 1);
    }
  }
  kit_set_attr(in[kAttrAt]);
  kit_flush();
  return true;
}
