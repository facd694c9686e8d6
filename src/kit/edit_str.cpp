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
    const int key = kit_get_key(true);
    if (key == '\r' || key == '\n') break;
    if (key == 27) {
      if (flags & EDIT_FLAG_ALLOW_CANCEL) {
        result = EDIT_RETURN_CANCEL;
        break;
      }
      continue;
    }
    if (key >= 0x100) {
      // Cursor keys move inside the text; a plain caller's field has none.
      if (!ansi) continue;
      if (key == kKeyLeft && f.pos > 0) --f.pos;
      if (key == kKeyRight && f.pos < f.used) ++f.pos;
      if (key == kKeyHome) f.pos = 0;
      if (key == kKeyEnd) f.pos = f.used;
      if (key == kKeyDelete && f.pos < f.used) {
        memmove(f.text + f.pos, f.text + f.pos + 1, static_cast<size_t>(f.used - f.pos));
        --f.used;
        for (int i = f.pos; i < f.used; ++i)
          if (!fits(f, i, static_cast<unsigned char>(f.text[i]))) f.used = i;
        f.text[f.used] = '\0';
        draw(f, highlight_colour, blank, true);
        continue;
      }
      od_set_cursor(f.row, f.col + f.pos);
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(key);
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
