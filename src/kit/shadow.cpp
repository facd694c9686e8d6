// The ANSI interpreter behind the shadow screen: one state table (ground,
// escape, CSI parameters) in which every byte and every sequence has one home.
#include "kit/shadow.h"

#include <cassert>
#include <cstring>

namespace {

enum ParserState : int { kGround = 0, kEscape, kCsiParam, kStateCount };

using V = ShadowVerdict;

constexpr int kMaxParam = 9999;
constexpr int kNoParam = -1;

// ANSI colour order (red first) to PC order (blue first); the map is its own
// inverse.
constexpr unsigned char kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ---- The pen ----

unsigned char pen_attr(const ShadowPen& p) {
  unsigned char fg = p.fg, bg = p.bg;
  if (p.reverse) {
    unsigned char t = fg;
    fg = bg;
    bg = t;
  }
  unsigned char a = static_cast<unsigned char>(fg | (bg << 4));
  if (p.bold || p.bright_fg) a |= 0x08;
  if (p.blink) a |= 0x80;
  return a;
}

constexpr ShadowPen kDefaultPen = {7, 0, false, false, false, false};

ShadowPen pen_of_attr(unsigned char attr) {
  return ShadowPen{static_cast<unsigned char>(attr & 7), static_cast<unsigned char>((attr >> 4) & 7),
                   (attr & 0x08) != 0, false, (attr & 0x80) != 0, false};
}

void set_pen(ShadowScreen& s, const ShadowPen& p) {
  s.pen = p;
  s.attr = pen_attr(p);
}

// ---- Screen operations ----

void check_cursor(const ShadowScreen& s) {
  assert(s.row >= 0 && s.row < SHADOW_ROWS && s.col >= 0 && s.col < SHADOW_COLS);
  assert(!s.wrap_pending || s.col == SHADOW_COLS - 1);
  (void)s;
}

void blank_cells(ShadowScreen& s, int row, int from_col, int to_col) {
  for (int c = from_col; c <= to_col; ++c) s.cells[row][c] = ShadowCell{' ', s.attr};
}

void blank_rows(ShadowScreen& s, int from_row, int to_row) {
  for (int r = from_row; r <= to_row; ++r) blank_cells(s, r, 0, SHADOW_COLS - 1);
}

// Rows from..SHADOW_ROWS-1 move up by n; blank rows come in at the bottom.
ShadowCell* row_at(ShadowScreen& s, int row) { return &s.cells[0][0] + row * SHADOW_COLS; }

void scroll_up_from(ShadowScreen& s, int from, int n) {
  const int span = SHADOW_ROWS - from;
  if (n > span) n = span;
  std::memmove(row_at(s, from), row_at(s, from + n), sizeof(s.cells[0]) * (span - n));
  blank_rows(s, SHADOW_ROWS - n, SHADOW_ROWS - 1);
}

// Rows from..SHADOW_ROWS-1 move down by n; blank rows come in at `from`.
void scroll_down_from(ShadowScreen& s, int from, int n) {
  const int span = SHADOW_ROWS - from;
  if (n > span) n = span;
  std::memmove(row_at(s, from + n), row_at(s, from), sizeof(s.cells[0]) * (span - n));
  blank_rows(s, from, from + n - 1);
}

void line_feed(ShadowScreen& s) {
  if (s.row == SHADOW_ROWS - 1) {
    scroll_up_from(s, 0, 1);
  } else {
    ++s.row;
  }
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void move_to(ShadowScreen& s, int row, int col) {
  s.row = clamp(row, 0, SHADOW_ROWS - 1);
  s.col = clamp(col, 0, SHADOW_COLS - 1);
  s.wrap_pending = false;
}

// Parameter `i`, or `dflt` when it was left empty.
int param(const ShadowScreen& s, int i, int dflt) {
  if (i >= s.nparams || s.params[i] == kNoParam) return dflt;
  return s.params[i];
}

// A count parameter: empty and 0 both mean 1.
int count_param(const ShadowScreen& s, int i) {
  int n = param(s, i, 1);
  return n == 0 ? 1 : n;
}

// ---- Ground and control bytes ----

V do_send(ShadowScreen&, unsigned char) { return V::kSend; }
V do_skip(ShadowScreen&, unsigned char) { return V::kSkip; }

V do_print(ShadowScreen& s, unsigned char b) {
  if (s.wrap_pending) {
    s.wrap_pending = false;
    s.col = 0;
    line_feed(s);
  }
  s.cells[s.row][s.col] = ShadowCell{b, s.attr};
  if (s.col == SHADOW_COLS - 1) {
    s.wrap_pending = true;
  } else {
    ++s.col;
  }
  return V::kSend;
}

V do_cr(ShadowScreen& s, unsigned char) {
  s.col = 0;
  s.wrap_pending = false;
  return V::kSend;
}

// LF and VT: one row down, scrolling at the bottom; the column stays.
V do_lf(ShadowScreen& s, unsigned char) {
  s.wrap_pending = false;
  line_feed(s);
  return V::kSend;
}

V do_bs(ShadowScreen& s, unsigned char) {
  if (s.col > 0) --s.col;
  s.wrap_pending = false;
  return V::kSend;
}

// To the next multiple of 8, at most column 80; a pending wrap stays pending.
V do_tab(ShadowScreen& s, unsigned char) {
  if (s.col < SHADOW_COLS - 1) s.col = clamp((s.col / 8 + 1) * 8, 0, SHADOW_COLS - 1);
  return V::kSend;
}

// Form feed: what a plain terminal does with it, clear and home.
V do_ff(ShadowScreen& s, unsigned char) {
  blank_rows(s, 0, SHADOW_ROWS - 1);
  move_to(s, 0, 0);
  return V::kSend;
}

// A glyph byte that cannot belong to the sequence in progress: the sequence
// is abandoned unfinished and the byte is printed.
V do_abort_print(ShadowScreen& s, unsigned char b) {
  s.state = kGround;
  do_print(s, b);
  return V::kAbortSend;
}

// CAN and SUB inside a sequence end it unfinished.
V do_cancel(ShadowScreen& s, unsigned char) {
  s.state = kGround;
  return V::kDropHeld;
}

// ---- Escape sequences ----

V esc_enter(ShadowScreen& s, unsigned char) {
  const bool inside = s.state != kGround;
  s.state = kEscape;
  s.ignore = false;
  return inside ? V::kRestart : V::kHold;
}

// Intermediate bytes (character-set choices and the like): consumed.
V seq_spoil(ShadowScreen& s, unsigned char) {
  s.ignore = true;
  return V::kHold;
}

void esc_save(ShadowScreen& s) {
  s.saved_row = s.row;
  s.saved_col = s.col;
  s.saved_pen = s.pen;
}

// Like any cursor move it ends a pending wrap.
void esc_restore(ShadowScreen& s) {
  move_to(s, s.saved_row, s.saved_col);
  set_pen(s, s.saved_pen);
}

void esc_reset(ShadowScreen& s) { shadow_reset(s); }
void esc_index(ShadowScreen& s) { line_feed(s); s.wrap_pending = false; }
void esc_next_line(ShadowScreen& s) { s.col = 0; esc_index(s); }

void esc_reverse_index(ShadowScreen& s) {
  if (s.row == 0)
    scroll_down_from(s, 0, 1);
  else
    --s.row;
}

// A final byte, its handler and what the caller's terminal is sent for it.
// Cursor saves stay in the shadow, and a restore is sent as the position
// (and colours) it gives: terminals disagree on what CSI s/u and ESC 7/8
// keep, and on what a restore without a save gives.
struct Final {
  unsigned char final;
  void (*handler)(ShadowScreen&);
  ShadowVerdict sent;
};

constexpr Final kEscFinals[] = {
    {'7', esc_save, V::kDropHeld},     {'8', esc_restore, V::kSendCursorPen},
    {'c', esc_reset, V::kSendHeld},    {'D', esc_index, V::kSendHeld},
    {'E', esc_next_line, V::kSendHeld}, {'M', esc_reverse_index, V::kSendHeld},
};

V esc_dispatch(ShadowScreen& s, unsigned char b) {
  s.state = kGround;
  if (s.ignore) return V::kDropHeld;
  for (const Final& f : kEscFinals) {
    if (f.final == b) {
      f.handler(s);
      return f.sent;
    }
  }
  return V::kDropHeld;
}

V csi_enter(ShadowScreen& s, unsigned char) {
  s.state = kCsiParam;
  s.params[0] = kNoParam;
  s.nparams = 1;
  s.overflow = false;
  s.ignore = false;
  return V::kHold;
}

V csi_digit(ShadowScreen& s, unsigned char b) {
  if (s.overflow) return V::kHold;
  int& p = s.params[s.nparams - 1];
  if (p == kNoParam) p = 0;
  p = p * 10 + (b - '0');
  if (p > kMaxParam) p = kMaxParam;
  return V::kHold;
}

V csi_separator(ShadowScreen& s, unsigned char) {
  if (s.nparams == SHADOW_MAX_PARAMS) {
    s.overflow = true;
    return V::kHold;
  }
  s.params[s.nparams++] = kNoParam;
  return V::kHold;
}

// ---- CSI finals, one handler each ----

void csi_cuu(ShadowScreen& s) { move_to(s, s.row - count_param(s, 0), s.col); }
void csi_cud(ShadowScreen& s) { move_to(s, s.row + count_param(s, 0), s.col); }
void csi_cuf(ShadowScreen& s) { move_to(s, s.row, s.col + count_param(s, 0)); }
void csi_cub(ShadowScreen& s) { move_to(s, s.row, s.col - count_param(s, 0)); }
void csi_cnl(ShadowScreen& s) { move_to(s, s.row + count_param(s, 0), 0); }
void csi_cpl(ShadowScreen& s) { move_to(s, s.row - count_param(s, 0), 0); }
void csi_cha(ShadowScreen& s) { move_to(s, s.row, count_param(s, 0) - 1); }
void csi_vpa(ShadowScreen& s) { move_to(s, count_param(s, 0) - 1, s.col); }
void csi_cup(ShadowScreen& s) { move_to(s, count_param(s, 0) - 1, count_param(s, 1) - 1); }

void csi_save(ShadowScreen& s) {
  s.saved_row = s.row;
  s.saved_col = s.col;
}

void csi_restore(ShadowScreen& s) { move_to(s, s.saved_row, s.saved_col); }

// Erase in display; 2 also homes the cursor, as ANSI.SYS does.
void csi_ed(ShadowScreen& s) {
  switch (param(s, 0, 0)) {
    case 0:
      blank_cells(s, s.row, s.col, SHADOW_COLS - 1);
      blank_rows(s, s.row + 1, SHADOW_ROWS - 1);
      break;
    case 1:
      blank_rows(s, 0, s.row - 1);
      blank_cells(s, s.row, 0, s.col);
      break;
    case 2:
      blank_rows(s, 0, SHADOW_ROWS - 1);
      move_to(s, 0, 0);
      s.erased_home = true;
      break;
    default:
      break;
  }
}

void csi_el(ShadowScreen& s) {
  switch (param(s, 0, 0)) {
    case 0: blank_cells(s, s.row, s.col, SHADOW_COLS - 1); break;
    case 1: blank_cells(s, s.row, 0, s.col); break;
    case 2: blank_cells(s, s.row, 0, SHADOW_COLS - 1); break;
    default: break;
  }
}

// Erase, insert and delete characters and lines, and the reverse index,
// leave a pending wrap pending (as VT terminals do).

// Erase characters: n cells from the cursor, not past the line's end.
void csi_ech(ShadowScreen& s) {
  int n = clamp(count_param(s, 0), 1, SHADOW_COLS - s.col);
  blank_cells(s, s.row, s.col, s.col + n - 1);
}

// Insert characters: the rest of the line moves right, blanks come in.
void csi_ich(ShadowScreen& s) {
  int n = clamp(count_param(s, 0), 1, SHADOW_COLS - s.col);
  ShadowCell* line = s.cells[s.row];
  std::memmove(line + s.col + n, line + s.col, sizeof(ShadowCell) * (SHADOW_COLS - s.col - n));
  blank_cells(s, s.row, s.col, s.col + n - 1);
}

// Delete characters: the rest of the line moves left, blanks come in at the end.
void csi_dch(ShadowScreen& s) {
  int n = clamp(count_param(s, 0), 1, SHADOW_COLS - s.col);
  ShadowCell* line = s.cells[s.row];
  std::memmove(line + s.col, line + s.col + n, sizeof(ShadowCell) * (SHADOW_COLS - s.col - n));
  blank_cells(s, s.row, SHADOW_COLS - n, SHADOW_COLS - 1);
}

void csi_il(ShadowScreen& s) {
  scroll_down_from(s, s.row, clamp(count_param(s, 0), 1, SHADOW_ROWS - s.row));
}

void csi_dl(ShadowScreen& s) {
  scroll_up_from(s, s.row, clamp(count_param(s, 0), 1, SHADOW_ROWS - s.row));
}

// The PC colour nearest to an RGB colour (VGA palette).
unsigned char nearest_pc_colour(int r, int g, int b) {
  static const unsigned char kVga[16][3] = {
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
      {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
      {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = r - kVga[i][0], dg = g - kVga[i][1], db = b - kVga[i][2];
    long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best_d = d, best = i;
  }
  return static_cast<unsigned char>(best);
}

// A 256-colour palette index as a PC colour 0-15.
unsigned char indexed_pc_colour(int idx) {
  if (idx < 8) return kAnsiToPc[idx];
  if (idx < 16) return static_cast<unsigned char>(kAnsiToPc[idx - 8] | 8);
  if (idx < 232) {
    static const int kLevels[6] = {0, 95, 135, 175, 215, 255};
    idx -= 16;
    return nearest_pc_colour(kLevels[idx / 36], kLevels[(idx / 6) % 6], kLevels[idx % 6]);
  }
  int grey = 8 + 10 * (idx - 232);
  return nearest_pc_colour(grey, grey, grey);
}

// SGR.  Returns true when every parameter was carried out just as the
// caller's terminal carries it out; false when some were read only in part
// (extended colours, faint, underline and the like, or too many parameters),
// and the output path then sends the pen itself.
bool apply_sgr(ShadowScreen& s) {
  bool exact = !s.overflow && s.nparams <= 16;
  ShadowPen p = s.pen;
  for (int i = 0; i < s.nparams; ++i) {
    int v = param(s, i, 0);
    if (v >= 30 && v <= 37) {
      p.fg = kAnsiToPc[v - 30];
      p.bright_fg = false;
    } else if (v >= 40 && v <= 47) {
      p.bg = kAnsiToPc[v - 40];
    } else if (v >= 90 && v <= 97) {
      p.fg = kAnsiToPc[v - 90];
      p.bright_fg = true;
    } else if (v >= 100 && v <= 107) {
      p.bg = kAnsiToPc[v - 100];  // a PC background has no bright half
    } else if (v == 38 || v == 48) {
      // Extended colour: 5;n (palette) or 2;r;g;b, to the nearest of the 16.
      int kind = param(s, i + 1, -1);
      int colour = -1;
      if (kind == 5 && i + 2 < s.nparams) {
        int idx = param(s, i + 2, 0);
        if (idx <= 255) colour = indexed_pc_colour(idx);
        if (idx >= 16) exact = false;
        i += 2;
      } else if (kind == 2 && i + 4 < s.nparams) {
        colour = nearest_pc_colour(param(s, i + 2, 0), param(s, i + 3, 0), param(s, i + 4, 0));
        exact = false;
        i += 4;
      } else {
        exact = false;
        break;  // the rest cannot be told apart from the colour's arguments
      }
      if (colour < 0) continue;
      if (v == 38) {
        p.fg = static_cast<unsigned char>(colour & 7);
        p.bright_fg = (colour & 8) != 0;
      } else {
        p.bg = static_cast<unsigned char>(colour & 7);
      }
    } else {
      switch (v) {
        case 0: p = kDefaultPen; break;
        case 1: p.bold = true; break;
        case 5: p.blink = true; break;
        case 7: p.reverse = true; break;
        case 22: p.bold = false; break;
        case 25: p.blink = false; break;
        case 27: p.reverse = false; break;
        case 39: p.fg = 7; p.bright_fg = false; break;
        case 49: p.bg = 0; break;
        default: exact = false; break;  // faint, underline, fonts: no PC attribute
      }
    }
  }
  set_pen(s, p);
  return exact;
}

constexpr V kSend = V::kSendHeld;
constexpr Final kCsiFinals[] = {
    {'A', csi_cuu, kSend}, {'B', csi_cud, kSend}, {'C', csi_cuf, kSend},
    {'D', csi_cub, kSend}, {'E', csi_cnl, kSend}, {'F', csi_cpl, kSend},
    {'G', csi_cha, kSend}, {'d', csi_vpa, kSend}, {'H', csi_cup, kSend},
    {'f', csi_cup, kSend}, {'J', csi_ed, kSend},  {'K', csi_el, kSend},
    {'X', csi_ech, kSend}, {'@', csi_ich, kSend}, {'P', csi_dch, kSend},
    {'L', csi_il, kSend},  {'M', csi_dl, kSend},  {'s', csi_save, V::kDropHeld},
    {'u', csi_restore, V::kSendCursor},
};

V csi_dispatch(ShadowScreen& s, unsigned char b) {
  s.state = kGround;
  if (s.ignore) return V::kDropHeld;
  if (b == 'm') return apply_sgr(s) ? V::kSendHeld : V::kRewrite;
  if (s.overflow) return V::kDropHeld;
  for (const Final& f : kCsiFinals) {
    if (f.final == b) {
      f.handler(s);
      return f.sent;
    }
  }
  return V::kDropHeld;  // not carried out here, so not sent
}

// ---- The state table ----

struct Transition {
  unsigned char first, last;
  ShadowVerdict (*handler)(ShadowScreen&, unsigned char);
};

// Ground: CP437 glyphs stand in most control positions; only NUL, BEL, BS,
// TAB, LF, VT, FF, CR and ESC are controls.
constexpr Transition kGroundTable[] = {
    {0x00, 0x00, do_send},  {0x01, 0x06, do_print}, {0x07, 0x07, do_send},
    {0x08, 0x08, do_bs},    {0x09, 0x09, do_tab},   {0x0A, 0x0B, do_lf},
    {0x0C, 0x0C, do_ff},    {0x0D, 0x0D, do_cr},    {0x0E, 0x1A, do_print},
    {0x1B, 0x1B, esc_enter}, {0x1C, 0xFF, do_print},
};

// Inside sequences the cursor controls still act, as on VT terminals (and
// are sent at once); CAN and SUB end the sequence; other control bytes do
// nothing and are left out.
#define KIT_SEQUENCE_CONTROLS                                                           \
  {0x00, 0x07, do_skip}, {0x08, 0x08, do_bs}, {0x09, 0x09, do_tab},                     \
      {0x0A, 0x0B, do_lf}, {0x0C, 0x0C, do_skip}, {0x0D, 0x0D, do_cr},                  \
      {0x0E, 0x17, do_skip}, {0x18, 0x18, do_cancel}, {0x19, 0x19, do_skip},            \
      {0x1A, 0x1A, do_cancel}, {0x1B, 0x1B, esc_enter}, {0x1C, 0x1F, do_skip}

constexpr Transition kEscapeTable[] = {
    KIT_SEQUENCE_CONTROLS,
    {0x20, 0x2F, seq_spoil},
    {0x30, 0x5A, esc_dispatch},
    {0x5B, 0x5B, csi_enter},
    {0x5C, 0x7E, esc_dispatch},
    {0x7F, 0xFF, do_abort_print},
};

constexpr Transition kCsiParamTable[] = {
    KIT_SEQUENCE_CONTROLS,
    {0x20, 0x2F, seq_spoil},     {0x30, 0x39, csi_digit},   {0x3A, 0x3A, seq_spoil},
    {0x3B, 0x3B, csi_separator}, {0x3C, 0x3F, seq_spoil},   {0x40, 0x7E, csi_dispatch},
    {0x7F, 0xFF, do_abort_print},
};

#undef KIT_SEQUENCE_CONTROLS

struct StateTable {
  const Transition* transitions;
  size_t size;
};

constexpr StateTable kStates[kStateCount] = {
    {kGroundTable, sizeof(kGroundTable) / sizeof(kGroundTable[0])},
    {kEscapeTable, sizeof(kEscapeTable) / sizeof(kEscapeTable[0])},
    {kCsiParamTable, sizeof(kCsiParamTable) / sizeof(kCsiParamTable[0])},
};

// Every state's rows cover the bytes 0x00-0xFF in order, each byte exactly once.
constexpr bool covers_every_byte_once(const StateTable& t) {
  int next = 0;
  for (size_t i = 0; i < t.size; ++i) {
    if (t.transitions[i].first != next || t.transitions[i].last < t.transitions[i].first)
      return false;
    next = t.transitions[i].last + 1;
  }
  return next == 0x100;
}
static_assert(covers_every_byte_once(kStates[kGround]), "ground table");
static_assert(covers_every_byte_once(kStates[kEscape]), "escape table");
static_assert(covers_every_byte_once(kStates[kCsiParam]), "CSI table");

// Every final byte has one handler.
template <size_t N>
constexpr bool finals_unique(const Final (&finals)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (finals[i].final == finals[j].final) return false;
  return true;
}
static_assert(finals_unique(kEscFinals), "escape finals");
static_assert(finals_unique(kCsiFinals), "CSI finals");

}  // namespace

ShadowScreen& kit_shadow() {
  static ShadowScreen screen = [] {
    ShadowScreen s{};
    shadow_reset(s);
    return s;
  }();
  return screen;
}

void shadow_reset(ShadowScreen& s) {
  set_pen(s, kDefaultPen);
  blank_rows(s, 0, SHADOW_ROWS - 1);
  s.row = s.col = 0;
  s.wrap_pending = false;
  s.saved_row = s.saved_col = 0;
  s.saved_pen = kDefaultPen;
  s.state = kGround;
  s.nparams = 0;
  s.overflow = false;
  s.ignore = false;
  s.erased_home = false;
}

void shadow_set_attr(ShadowScreen& s, unsigned char attr) { set_pen(s, pen_of_attr(attr)); }

bool shadow_pen_is(const ShadowScreen& s, unsigned char attr) {
  const ShadowPen want = pen_of_attr(attr);
  return std::memcmp(&s.pen, &want, sizeof want) == 0;
}

ShadowVerdict shadow_feed_byte(ShadowScreen& s, unsigned char b) {
  assert(s.state >= 0 && s.state < kStateCount);
  check_cursor(s);
  const StateTable& table = kStates[s.state];
  // The rows are in byte order and cover every byte, so this finds one.
  size_t t = 0;
  while (b > table.transitions[t].last) ++t;
  const ShadowVerdict v = table.transitions[t].handler(s, b);
  assert(s.state >= 0 && s.state < kStateCount);
  assert(s.nparams >= 0 && s.nparams <= SHADOW_MAX_PARAMS);
  assert(s.attr == pen_attr(s.pen));
  check_cursor(s);
  return v;
}

void shadow_feed(ShadowScreen& s, const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) shadow_feed_byte(s, bytes[i]);
}

bool shadow_in_ground(const ShadowScreen& s) { return s.state == kGround; }

size_t shadow_pen_sgr(const ShadowScreen& s, char* out) {
  // PC colour numbers to ANSI colour numbers (red and blue trade places).
  static const char kAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  const ShadowPen& p = s.pen;
  size_t n = 0;
  out[n++] = '\x1b';
  out[n++] = '[';
  out[n++] = '0';
  if (p.bold) out[n++] = ';', out[n++] = '1';
  if (p.blink) out[n++] = ';', out[n++] = '5';
  if (p.reverse) out[n++] = ';', out[n++] = '7';
  out[n++] = ';';
  out[n++] = p.bright_fg ? '9' : '3';
  out[n++] = kAnsi[p.fg & 7];
  out[n++] = ';';
  out[n++] = '4';
  out[n++] = kAnsi[p.bg & 7];
  out[n++] = 'm';
  return n;
}
