// The ANSI interpreter behind the shadow screen: one state table (ground,
// escape, CSI parameters) in which every byte and every sequence has one handler.
#include "kit/shadow.h"

#include <cstring>

namespace {

enum ParserState : int { kGround = 0, kEscape, kCsiParam, kStateCount };

constexpr int kStay = -1;
constexpr int kMaxParam = 9999;
constexpr int kNoParam = -1;

// ANSI colour order (red first) to PC order (blue first); the map is its own
// inverse.
constexpr unsigned char kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ---- Screen operations ----

void blank_cells(ShadowScreen& s, int row, int from_col, int to_col) {
  for (int c = from_col; c <= to_col; ++c) s.cells[row][c] = ShadowCell{' ', s.attr};
}

void blank_rows(ShadowScreen& s, int from_row, int to_row) {
  for (int r = from_row; r <= to_row; ++r) blank_cells(s, r, 0, SHADOW_COLS - 1);
}

void scroll_up(ShadowScreen& s) {
  std::memmove(&s.cells[0][0], &s.cells[1][0], sizeof(s.cells[0]) * (SHADOW_ROWS - 1));
  blank_rows(s, SHADOW_ROWS - 1, SHADOW_ROWS - 1);
}

void line_feed(ShadowScreen& s) {
  if (s.row == SHADOW_ROWS - 1) {
    scroll_up(s);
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

// Swaps the foreground and background colours, leaving bright and blink.
void swap_colours(ShadowScreen& s) {
  unsigned char fg = s.attr & 0x07, bg = (s.attr >> 4) & 0x07;
  s.attr = static_cast<unsigned char>((s.attr & 0x88) | (fg << 4) | bg);
}

// Sets the caller-visible foreground (or, in reverse video, the background).
void set_fg(ShadowScreen& s, unsigned char pc) {
  if (s.reverse) {
    s.attr = static_cast<unsigned char>((s.attr & 0x8F) | (pc << 4));
  } else {
    s.attr = static_cast<unsigned char>((s.attr & 0xF8) | pc);
  }
}

void set_bg(ShadowScreen& s, unsigned char pc) {
  if (s.reverse) {
    s.attr = static_cast<unsigned char>((s.attr & 0xF8) | pc);
  } else {
    s.attr = static_cast<unsigned char>((s.attr & 0x8F) | (pc << 4));
  }
}

// ---- Ground and control bytes ----

void do_ignore(ShadowScreen&, unsigned char) {}

void do_print(ShadowScreen& s, unsigned char b) {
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
}

void do_cr(ShadowScreen& s, unsigned char) {
  s.col = 0;
  s.wrap_pending = false;
}

// LF and VT: one row down, scrolling at the bottom; the column stays.
void do_lf(ShadowScreen& s, unsigned char) {
  s.wrap_pending = false;
  line_feed(s);
}

void do_bs(ShadowScreen& s, unsigned char) {
  if (s.col > 0) --s.col;
  s.wrap_pending = false;
}

// To the next multiple of 8, at most column 80; a pending wrap stays pending.
void do_tab(ShadowScreen& s, unsigned char) {
  if (s.col < SHADOW_COLS - 1) s.col = clamp((s.col / 8 + 1) * 8, 0, SHADOW_COLS - 1);
}

// Form feed: what a plain terminal does with it, clear and home.
void do_ff(ShadowScreen& s, unsigned char) {
  blank_rows(s, 0, SHADOW_ROWS - 1);
  move_to(s, 0, 0);
}

// ---- Escape sequences ----

void esc_enter(ShadowScreen& s, unsigned char) { s.ignore = false; }

// Intermediate bytes (character-set choices and the like): consumed.
void esc_intermediate(ShadowScreen& s, unsigned char) { s.ignore = true; }

void esc_dispatch(ShadowScreen& s, unsigned char b) {
  if (s.ignore) return;
  switch (b) {
    case '7':  // save cursor and attribute
      s.saved_row = s.row;
      s.saved_col = s.col;
      s.saved_attr = s.attr;
      s.saved_reverse = s.reverse;
      break;
    case '8':  // restore them; like any cursor move it ends a pending wrap
      move_to(s, s.saved_row, s.saved_col);
      s.attr = s.saved_attr;
      s.reverse = s.saved_reverse;
      break;
    case 'c':  // full reset
      shadow_reset(s);
      break;
    default:  // anything else is consumed
      break;
  }
}

void csi_enter(ShadowScreen& s, unsigned char) {
  s.params[0] = kNoParam;
  s.nparams = 1;
  s.ignore = false;
}

void csi_digit(ShadowScreen& s, unsigned char b) {
  int& p = s.params[s.nparams - 1];
  if (p == kNoParam) p = 0;
  p = p * 10 + (b - '0');
  if (p > kMaxParam) p = kMaxParam;
}

void csi_separator(ShadowScreen& s, unsigned char) {
  if (s.nparams == static_cast<int>(sizeof(s.params) / sizeof(s.params[0]))) {
    s.ignore = true;
    return;
  }
  s.params[s.nparams++] = kNoParam;
}

// '?', '<', '=', '>': private sequences, consumed and never carried out.
void csi_private(ShadowScreen& s, unsigned char) { s.ignore = true; }

// Intermediate bytes and stray bytes inside a sequence: nothing of the
// ANSI.SYS set uses them, so the sequence is only consumed.
void csi_spoil(ShadowScreen& s, unsigned char) { s.ignore = true; }

// ---- CSI finals, one handler each ----

void csi_cuu(ShadowScreen& s) { move_to(s, s.row - count_param(s, 0), s.col); }
void csi_cud(ShadowScreen& s) { move_to(s, s.row + count_param(s, 0), s.col); }
void csi_cuf(ShadowScreen& s) { move_to(s, s.row, s.col + count_param(s, 0)); }
void csi_cub(ShadowScreen& s) { move_to(s, s.row, s.col - count_param(s, 0)); }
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

void csi_sgr(ShadowScreen& s) {
  for (int i = 0; i < s.nparams; ++i) {
    int p = param(s, i, 0);
    if (p >= 30 && p <= 37) {
      set_fg(s, kAnsiToPc[p - 30]);
    } else if (p >= 40 && p <= 47) {
      set_bg(s, kAnsiToPc[p - 40]);
    } else if (p >= 90 && p <= 97) {
      set_fg(s, kAnsiToPc[p - 90]);
      s.attr |= 0x08;
    } else {
      switch (p) {
        case 0: s.attr = 0x07; s.reverse = false; break;
        case 1: s.attr |= 0x08; break;
        case 2: case 22: s.attr &= ~0x08; break;
        case 5: case 6: s.attr |= 0x80; break;
        case 25: s.attr &= ~0x80; break;
        case 7: if (!s.reverse) { swap_colours(s); s.reverse = true; } break;
        case 27: if (s.reverse) { swap_colours(s); s.reverse = false; } break;
        case 39: set_fg(s, 7); break;
        case 49: set_bg(s, 0); break;
        default: break;  // underline, fonts and the like have no PC attribute
      }
    }
  }
}

struct CsiFinal {
  unsigned char final;
  void (*handler)(ShadowScreen&);
};

constexpr CsiFinal kCsiFinals[] = {
    {'A', csi_cuu}, {'B', csi_cud}, {'C', csi_cuf}, {'D', csi_cub},
    {'H', csi_cup}, {'f', csi_cup}, {'J', csi_ed},  {'K', csi_el},
    {'m', csi_sgr}, {'s', csi_save}, {'u', csi_restore},
};

void csi_dispatch(ShadowScreen& s, unsigned char b) {
  if (s.ignore) return;
  for (const CsiFinal& f : kCsiFinals) {
    if (f.final == b) {
      f.handler(s);
      return;
    }
  }
}

// ---- The state table ----

struct Transition {
  unsigned char first, last;
  void (*handler)(ShadowScreen&, unsigned char);
  int next;  // kStay keeps the state
};

// Ground: CP437 glyphs stand in most control positions; only NUL, BEL, BS,
// TAB, LF, VT, FF, CR and ESC are controls.
constexpr Transition kGroundTable[] = {
    {0x00, 0x00, do_ignore, kStay}, {0x01, 0x06, do_print, kStay},
    {0x07, 0x07, do_ignore, kStay}, {0x08, 0x08, do_bs, kStay},
    {0x09, 0x09, do_tab, kStay},    {0x0A, 0x0B, do_lf, kStay},
    {0x0C, 0x0C, do_ff, kStay},     {0x0D, 0x0D, do_cr, kStay},
    {0x0E, 0x1A, do_print, kStay},  {0x1B, 0x1B, esc_enter, kEscape},
    {0x1C, 0xFF, do_print, kStay},
};

// Inside sequences the cursor controls still act, as on VT terminals.
#define KIT_SEQUENCE_CONTROLS                                          \
  {0x00, 0x07, do_ignore, kStay}, {0x08, 0x08, do_bs, kStay},          \
      {0x09, 0x09, do_tab, kStay}, {0x0A, 0x0B, do_lf, kStay},         \
      {0x0C, 0x0C, do_ignore, kStay}, {0x0D, 0x0D, do_cr, kStay},      \
      {0x0E, 0x1A, do_ignore, kStay}, {0x1B, 0x1B, esc_enter, kEscape}, \
      {0x1C, 0x1F, do_ignore, kStay}

constexpr Transition kEscapeTable[] = {
    KIT_SEQUENCE_CONTROLS,
    {0x20, 0x2F, esc_intermediate, kStay},
    {0x30, 0x5A, esc_dispatch, kGround},
    {0x5B, 0x5B, csi_enter, kCsiParam},
    {0x5C, 0x7E, esc_dispatch, kGround},
    {0x7F, 0xFF, do_ignore, kGround},
};

constexpr Transition kCsiParamTable[] = {
    KIT_SEQUENCE_CONTROLS,
    {0x20, 0x2F, csi_spoil, kStay},    {0x30, 0x39, csi_digit, kStay},
    {0x3A, 0x3A, csi_spoil, kStay},    {0x3B, 0x3B, csi_separator, kStay},
    {0x3C, 0x3F, csi_private, kStay},  {0x40, 0x7E, csi_dispatch, kGround},
    {0x7F, 0xFF, csi_spoil, kStay},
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
  s.attr = 0x07;
  s.reverse = false;
  blank_rows(s, 0, SHADOW_ROWS - 1);
  s.row = s.col = 0;
  s.wrap_pending = false;
  s.saved_row = s.saved_col = 0;
  s.saved_attr = 0x07;
  s.saved_reverse = false;
  s.state = kGround;
  s.nparams = 0;
  s.ignore = false;
  s.erased_home = false;
}

void shadow_feed(ShadowScreen& s, const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = bytes[i];
    if (s.state < 0 || s.state >= kStateCount) s.state = kGround;
    const StateTable& table = kStates[s.state];
    for (size_t t = 0; t < table.size; ++t) {
      const Transition& tr = table.transitions[t];
      if (b < tr.first || b > tr.last) continue;
      if (tr.next != kStay) s.state = tr.next;
      tr.handler(s, b);
      break;
    }
  }
}

bool shadow_in_ground(const ShadowScreen& s) { return s.state == kGround; }
