// The field editor: a fixed-width input field drawn at a screen position,
// with a format per position, cancel and finish-when-full.
#include <cstring>

#include "kit/keys.h"
#include "kit/od.h"
#include "kit/output.h"

namespace {

// Field editor state: text, cursor and the field's look.
struct Field {
  const char* format;
  int len;         // field width
  char text[256];  // current text, NUL-terminated
  int used;        // characters in text
  int pos;         // cursor, 0..used
  int row, col;
};

bool fits(const Field& f, int at, unsigned char c) {
  if (c < 0x20 || c > 0xFE || c == 0x7F) return false;
  if (f.format[at] == '9') return c >= '0' && c <= '9';
  return true;
}

void draw(const Field& f, unsigned char attr, char blank, bool with_blanks) {
  od_set_cursor(f.row, f.col);
  kit_set_attr(attr);
  kit_send(f.text, static_cast<size_t>(f.used));
  for (int i = f.used; i < f.len; ++i) kit_send(with_blanks ? &blank : " ", 1);
  if (with_blanks) od_set_cursor(f.row, f.col + f.pos);
}

// Reads the rest of an escape sequence after ESC; returns its final byte, or
// 0 when ESC stood alone.
char read_escape() {
  if (!od_wait_input(150)) return 0;
  int next = keys_peek();
  if (next != '[' && next != 'O') return 0;  // a key of its own: left for the editor
  od_get_key(false);  // the '[' or 'O'
  for (int guard = 0; guard < 16; ++guard) {
    if (!od_wait_input(150)) return 0;
    char c = od_get_key(false);
    if (c >= 0x40 && c <= 0x7E) return c;
  }
  return 0;
}

// Takes the buffer's text into the field, as far as it suits the format.
void load(Field& f, const char* buffer) {
  f.used = 0;
  while (f.used < f.len && buffer[f.used] != '\0' &&
         fits(f, f.used, static_cast<unsigned char>(buffer[f.used]))) {
    f.text[f.used] = buffer[f.used];
    ++f.used;
  }
  f.text[f.used] = '\0';
}

}  // namespace

int od_edit_str(char* buffer, const char* format, int row, int col,
                unsigned char normal_colour, unsigned char highlight_colour,
                char blank, unsigned flags) {
  if (buffer == nullptr || format == nullptr) return EDIT_RETURN_ERROR;
  size_t flen = strlen(format);
  if (flen == 0 || flen >= sizeof(Field::text)) return EDIT_RETURN_ERROR;

  // A plain caller's screen cannot be drawn on at a place: the field is
  // typed inline there, with echo and backspace, and no cursor keys.
  const bool ansi = kit_has_ansi();
  Field f{};
  f.format = format;
  f.len = static_cast<int>(flen);
  f.row = row;
  f.col = col;
  if (flags & EDIT_FLAG_EDIT_STRING) load(f, buffer);
  f.pos = f.used;
  if (ansi)
    draw(f, highlight_colour, blank, true);
  else
    kit_send(f.text, static_cast<size_t>(f.used));

  int result = EDIT_RETURN_ACCEPT;
  for (;;) {
    unsigned char c = static_cast<unsigned char>(od_get_key(true));
    if (c == '\r' || c == '\n') break;
    if (c == 27) {
      char fin = read_escape();
      if (fin == 0 && (flags & EDIT_FLAG_ALLOW_CANCEL)) {
        result = EDIT_RETURN_CANCEL;
        break;
      }
      if (!ansi) continue;
      if (fin == 'D' && f.pos > 0) --f.pos;
      if (fin == 'C' && f.pos < f.used) ++f.pos;
      od_set_cursor(f.row, f.col + f.pos);
      continue;
    }
    if (c == 8 || c == 127) {
      if (f.pos == 0) continue;
      memmove(f.text + f.pos - 1, f.text + f.pos, static_cast<size_t>(f.used - f.pos));
      --f.pos;
      --f.used;
      // Keep only what still suits the format after the shift.
      for (int i = f.pos; i < f.used; ++i)
        if (!fits(f, i, static_cast<unsigned char>(f.text[i]))) f.used = i;
      f.text[f.used] = '\0';
      if (ansi)
        draw(f, highlight_colour, blank, true);
      else
        kit_send("\b \b");
      continue;
    }
    if (f.pos >= f.len || !fits(f, f.pos, c)) continue;
    f.text[f.pos] = static_cast<char>(c);
    bool appended = f.pos == f.used;
    ++f.pos;
    if (appended) f.text[++f.used] = '\0';
    if (ansi)
      draw(f, highlight_colour, blank, true);
    else
      kit_send(reinterpret_cast<const char*>(&c), 1);
    if (appended && f.used == f.len && (flags & EDIT_FLAG_AUTO_ENTER)) break;
  }

  if (result == EDIT_RETURN_ACCEPT) {
    memcpy(buffer, f.text, static_cast<size_t>(f.used) + 1);
  } else {
    // Cancelled: the buffer stays, and so does what the field shows of it.
    if (flags & EDIT_FLAG_EDIT_STRING)
      load(f, buffer);
    else
      f.used = 0, f.text[0] = '\0';
  }
  if (ansi) {
    f.pos = f.used;
    draw(f, normal_colour, blank, false);
    od_set_cursor(f.row, f.col + f.used);
  }
  return result;
}
