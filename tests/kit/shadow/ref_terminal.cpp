// libvterm wrapper for the kit's unit tests: reads cells back as CP437
// characters and PC attributes.
#include "ref_terminal.h"

#include <vterm.h>

#include <cstdio>

#include "kit/wire.h"

namespace {

constexpr unsigned char kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colour index to PC colour and bright bit; `dflt` for the default colour.
unsigned char pc_colour(const VTermColor& c, unsigned char dflt) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return dflt;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return dflt;
  unsigned idx = c.indexed.idx;
  if (idx < 8) return kAnsiToPc[idx];
  if (idx < 16) return static_cast<unsigned char>(kAnsiToPc[idx - 8] | 8);
  return dflt;
}

std::string describe(const ShadowCell& c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "'%c'(0x%02X) attr 0x%02X", c.ch >= 0x20 && c.ch < 0x7F ? c.ch : '?',
                c.ch, c.attr);
  return buf;
}

}  // namespace

RefTerminal::RefTerminal() : vt_(vterm_new(SHADOW_ROWS, SHADOW_COLS)) {
  vterm_set_utf8(vt_, 1);
  vterm_screen_reset(vterm_obtain_screen(vt_), 1);
  front_ = std::make_unique<VtermFeed>(vt_);
}

RefTerminal::~RefTerminal() { vterm_free(vt_); }

// CP437 bytes 0x80-0xFF reach the terminal as UTF-8, as on a UTF-8 console;
// escape sequences are all ASCII and pass as they are.
void RefTerminal::feed(std::string_view bytes) {
  std::string utf8;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      utf8 += ch;
      continue;
    }
    uint32_t cp = cp437_to_unicode(b);
    if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
    } else {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  }
  front_->feed(utf8);
}

void RefTerminal::feed_utf8(std::string_view bytes) { front_->feed(bytes); }

ShadowCell RefTerminal::cell(int row, int col) const {
  VTermScreenCell c;
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row, col}, &c);
  unsigned char fg = pc_colour(c.fg, 7);
  unsigned char bg = pc_colour(c.bg, 0) & 7;
  if (c.attrs.bold) fg |= 8;
  if (c.attrs.reverse) {
    unsigned char f = fg & 7;
    fg = static_cast<unsigned char>((fg & 8) | bg);
    bg = f;
  }
  unsigned char attr = static_cast<unsigned char>(fg | (bg << 4) | (c.attrs.blink ? 0x80 : 0));
  unsigned char ch = ' ';
  if (c.chars[0] >= 0x80) {
    ch = unicode_to_cp437(c.chars[0]);
    // The glyphs of the control bytes (shown on a UTF-8 console) too.
    for (int b = 1; ch == 0 && b < 0x20; ++b)
      if (cp437_to_unicode(static_cast<unsigned char>(b)) == c.chars[0]) ch = static_cast<unsigned char>(b);
    if (ch == 0 && c.chars[0] == cp437_to_unicode(0x7F)) ch = 0x7F;
  } else if (c.chars[0] != 0) {
    ch = static_cast<unsigned char>(c.chars[0]);
  }
  return ShadowCell{ch, attr};
}

int RefTerminal::row() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row;
}

int RefTerminal::col() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col;
}

namespace {

// The first cell, then the cursor, then (with `attr_too`) the current
// attribute where screen `a` differs from screen `b`; "" when they agree.
std::string difference(const ShadowScreen& a, const char* a_name, const ShadowScreen& b,
                       const char* b_name, bool attr_too) {
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < SHADOW_COLS; ++c) {
      const ShadowCell &x = a.cells[r][c], &y = b.cells[r][c];
      if (x.ch != y.ch || x.attr != y.attr) {
        return "cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) + ": " + a_name + " " +
               describe(x) + ", " + b_name + " " + describe(y);
      }
    }
  }
  if (a.row != b.row || a.col != b.col) {
    return std::string("cursor: ") + a_name + " " + std::to_string(a.row + 1) + "," +
           std::to_string(a.col + 1) + ", " + b_name + " " + std::to_string(b.row + 1) + "," +
           std::to_string(b.col + 1);
  }
  if (attr_too && a.attr != b.attr) {
    return std::string("attribute: ") + a_name + " " + std::to_string(a.attr) + ", " + b_name +
           " " + std::to_string(b.attr);
  }
  return "";
}

}  // namespace

std::string screen_difference(const RefTerminal& ref, const ShadowScreen& s) {
  // The terminal's cells and cursor in the shadow's form (its current
  // attribute is not read back, so it is not compared).
  ShadowScreen seen;
  shadow_reset(seen);
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < SHADOW_COLS; ++c) seen.cells[r][c] = ref.cell(r, c);
  seen.row = ref.row();
  seen.col = ref.col();
  return difference(seen, "terminal", s, "shadow", false);
}

std::string screen_difference(const ShadowScreen& want, const ShadowScreen& got) {
  return difference(want, "want", got, "got", true);
}
