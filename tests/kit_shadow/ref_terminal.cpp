// libvterm wrapper for the kit's unit tests: reads cells back as CP437
// characters and PC attributes.
#include "ref_terminal.h"

#include <vterm.h>

#include <cstdio>

#include "kit/wire.h"

namespace {

// Reorders ANSI colour indices, where red is 1 and blue is 4, into PC attribute order, where blue
// is 1 and red is 4; for example ANSI 3 (yellow) becomes PC 6.
constexpr unsigned char kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colour index to PC colour and bright bit; `dflt` for the default colour.
unsigned char pc_colour(const VTermColor& c, unsigned char dflt) {
  // Default and non-indexed (RGB) colours fall back to `dflt`. Indices 8–15 are the bright set, so
  // index 9 gives 4 | 8 = 0x0C.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return dflt;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return dflt;
  unsigned idx = c.indexed.idx;
  if (idx < 8) return kAnsiToPc[idx];
  if (idx < 16) return static_cast<unsigned char>(kAnsiToPc[idx - 8] | 8);
  return dflt;
}

std::string describe(const ShadowCell& c) {
  char buf[48];
  // Unprintable characters show as '?', and the hex code keeps them distinguishable.
  std::snprintf(buf, sizeof buf, "'%c'(0x%02X) attr 0x%02X", c.ch >= 0x20 && c.ch < 0x7F ? c.ch : '?',
                c.ch, c.attr);
  return buf;
}

}  // namespace

RefTerminal::RefTerminal() : vt_(vterm_new(SHADOW_ROWS, SHADOW_COLS)) {
  vterm_set_utf8(vt_, 1);
  // Resetting the screen sets libvterm's default pen and clears the cells before any bytes are
  // fed.
  vterm_screen_reset(vterm_obtain_screen(vt_), 1);
}

RefTerminal::~RefTerminal() { vterm_free(vt_); }

// CP437 bytes 0x80-0xFF reach the terminal as UTF-8, as on a UTF-8 console;
// escape sequences are all ASCII and pass as they are.
void RefTerminal::feed(std::string_view bytes) {
  // Each byte is converted on its own, so ASCII escape sequences go through unchanged. For
  // example, 0x82 maps to U+00E9 and becomes 0xC3 0xA9: 0xC0 | (0xE9 >> 6), then 0x80 | (0xE9 &
  // 0x3F).
  std::string utf8;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      utf8 += ch;
      continue;
    }
    uint32_t cp = cp437_to_unicode(b);
    // Code points below 0x800 need two UTF-8 bytes; the rest are encoded in three.
    if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
    } else {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  }
  vterm_input_write(vt_, utf8.data(), utf8.size());
}

ShadowCell RefTerminal::cell(int row, int col) const {
  VTermScreenCell c;
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row, col}, &c);
  unsigned char fg = pc_colour(c.fg, 7);
  // The background keeps only three bits because bit 0x80 of a PC attribute means blink, not
  // bright background.
  unsigned char bg = pc_colour(c.bg, 0) & 7;
  if (c.attrs.bold) fg |= 8;
  // Reverse video swaps the low three bits of both colours and leaves the bright bit on the
  // foreground. Bold red on blue, reversed, becomes fg 9 and bg 4, so attr 0x49.
  if (c.attrs.reverse) {
    unsigned char f = fg & 7;
    fg = static_cast<unsigned char>((fg & 8) | bg);
    bg = f;
  }
  unsigned char attr = static_cast<unsigned char>(fg | (bg << 4) | (c.attrs.blink ? 0x80 : 0));
  unsigned char ch = ' ';
  // An empty libvterm cell has chars[0] == 0 and reads back as a space.
  if (c.chars[0] >= 0x80) {
    ch = unicode_to_cp437(c.chars[0]);
  } else if (c.chars[0] != 0) {
    ch = static_cast<unsigned char>(c.chars[0]);
  }
  return ShadowCell{ch, attr};
}

int RefTerminal::row() const {
  VTermPos p;
  // Positions are 0-based, as are the shadow's.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row;
}

int RefTerminal::col() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col;
}

// Compares cells row by row, then the cursor, and reports only the first mismatch with 1-based
// positions. It returns "" when they agree.
std::string screen_difference(const RefTerminal& ref, const ShadowScreen& s) {
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < SHADOW_COLS; ++c) {
      ShadowCell want = ref.cell(r, c), got = s.cells[r][c];
      if (want.ch != got.ch || want.attr != got.attr) {
        return "cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) + ": terminal " +
               describe(want) + ", shadow " + describe(got);
      }
    }
  }
  if (ref.row() != s.row || ref.col() != s.col) {
    return "cursor: terminal " + std::to_string(ref.row() + 1) + "," + std::to_string(ref.col() + 1) +
           ", shadow " + std::to_string(s.row + 1) + "," + std::to_string(s.col + 1);
  }
  return "";
}

std::string screen_difference(const ShadowScreen& want, const ShadowScreen& got) {
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < SHADOW_COLS; ++c) {
      if (want.cells[r][c].ch != got.cells[r][c].ch || want.cells[r][c].attr != got.cells[r][c].attr) {
        return "cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) + ": want " +
               describe(want.cells[r][c]) + ", got " + describe(got.cells[r][c]);
      }
    }
  }
  if (want.row != got.row || want.col != got.col) {
    return "cursor: want " + std::to_string(want.row + 1) + "," + std::to_string(want.col + 1) + ", got " +
           std::to_string(got.row + 1) + "," + std::to_string(got.col + 1);
  }
  // Only the shadow-to-shadow comparison checks the current attribute, and it checks it last.
  if (want.attr != got.attr) return "attribute: want " + std::to_string(want.attr) + ", got " + std::to_string(got.attr);
  return "";
}
