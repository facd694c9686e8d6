// Colour descriptions between backquotes: word parsing into PC attributes and
// the writer that applies them while text streams to the caller.
#include "kit/colour.h"

#include <strings.h>

#include <cstring>

#include "kit/od.h"
#include "kit/output.h"

namespace {

struct ColourWord {
  const char* word;
  unsigned char colour;
};

// Maps colour words to PC colour numbers. Yellow shares brown's number and gets its bright bit in
// parse_colour; white, grey and gray are all the same light grey.
constexpr ColourWord kColours[] = {
    {"black", D_BLACK},   {"blue", D_BLUE},       {"green", D_GREEN}, {"cyan", D_CYAN},
    {"red", D_RED},       {"magenta", D_MAGENTA}, {"brown", D_BROWN}, {"yellow", D_BROWN},
    {"white", D_GREY},    {"grey", D_GREY},       {"gray", D_GREY},
};

// Match requires the same length, ignoring case, so "re" does not match "red" and "reddish" is not
// taken.
bool word_is(const char* w, size_t n, const char* name) {
  return strlen(name) == n && strncasecmp(w, name, n) == 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Words are split on blanks and unknown words are ignored. After "on", every later colour word
// sets the background, since background_next is never reset.
bool parse_colour(const char* desc, size_t n, unsigned char* attr) {
  bool known = false, bright = false, dark = false, blink = false, yellow = false;
  bool background_next = false;
  int fg = -1, bg = -1;
  size_t i = 0;
  while (i < n) {
    while (i < n && is_blank(desc[i])) ++i;
    size_t start = i;
    while (i < n && !is_blank(desc[i])) ++i;
    const char* w = desc + start;
    size_t len = i - start;
    if (len == 0) break;
    if (word_is(w, len, "bright") || word_is(w, len, "light")) {
      bright = known = true;
    } else if (word_is(w, len, "dark")) {
      dark = known = true;
    } else if (word_is(w, len, "flashing") || word_is(w, len, "blinking") ||
               word_is(w, len, "flash")) {
      blink = known = true;
    } else if (word_is(w, len, "on")) {
      background_next = true;
    } else {
      for (const ColourWord& c : kColours) {
        if (!word_is(w, len, c.word)) continue;
        known = true;
        if (background_next) {
          bg = c.colour;
        } else {
          fg = c.colour;
          yellow = word_is(w, len, "yellow");
        }
        break;
      }
    }
  }
  if (!known) return false;
  // With no foreground named the text is grey. For example "bright red on blue" gives red with
  // 0x08 set and blue shifted into bits 4..6.
  unsigned char a = static_cast<unsigned char>(fg < 0 ? D_GREY : fg);
  // Yellow is brown with the bright bit, so "dark yellow" stays brown.
  if (bright || (yellow && !dark)) a |= 0x08;
  // Black is colour 0, so "on black" adds nothing and matches naming no background.
  if (bg > 0) a |= static_cast<unsigned char>(bg << 4);
  if (blink) a |= 0x80;
  *attr = a;
  return true;
}

void ColourWriter::send_pending() {
  kit_send(out_, out_len_);
  out_len_ = 0;
}

// Sends the buffer when it is full before adding, so out_ never holds more than kOutSize bytes.
void ColourWriter::emit(char c) {
  if (out_len_ == kOutSize) send_pending();
  out_[out_len_++] = c;
}

// "``" yields one backquote. A description with no known word is dropped silently: neither printed
// nor applied.
void ColourWriter::end_description() {
  in_desc_ = false;
  if (desc_len_ == 0) {
    emit('`');  // "``": one backquote
    return;
  }
  unsigned char attr;
  if (parse_colour(desc_, desc_len_, &attr)) {
    // Pending text is sent before the attribute changes, so text written earlier keeps the old
    // colour.
    send_pending();
    kit_set_attr(attr);
  }
}

void ColourWriter::put(const char* text, size_t n, bool drop_controls) {
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    unsigned char u = static_cast<unsigned char>(c);
    // Control bytes are dropped before any parsing, so they neither open nor count inside a
    // description.
    if (drop_controls && (u < 0x20 || u == 0x7F)) continue;
    if (!in_desc_) {
      if (c == '`') {
        in_desc_ = true;
        desc_len_ = 0;
      } else {
        emit(c);
      }
      continue;
    }
    if (c == '`') {
      end_description();
    } else if (desc_len_ < kDescSize) {
      desc_[desc_len_++] = c;
    } else {
      // Far too long for a colour name: it was a lone backquote after all.
      in_desc_ = false;
      // Replays the opening backquote, the 80 collected characters and the 81st as plain text, and
      // returns to normal text.
      emit('`');
      for (size_t k = 0; k < desc_len_; ++k) emit(desc_[k]);
      emit(c);
    }
  }
}

namespace {

// Walks an argument as the writer reads text: `glyph(c)` for every character
// shown, `colour(attr)` for every colour name that takes effect.  A
// backquote left open at the end, or a description too long to be one, is
// shown as it is.
template <class Glyph, class Colour>
void scan_argument(const char* text, size_t n, size_t desc_max, Glyph glyph, Colour colour) {
  size_t open_at = 0;  // index of the open backquote
  bool in_desc = false;
  auto show_literal = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      unsigned char u = static_cast<unsigned char>(text[k]);
      if (u >= 0x20 && u != 0x7F) glyph(text[k]);
    }
  };
  size_t desc_len = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char u = static_cast<unsigned char>(text[i]);
    // Control bytes are skipped here too, and do not count toward desc_len, matching put with
    // drop_controls.
    if (u < 0x20 || u == 0x7F) continue;
    if (!in_desc) {
      if (text[i] == '`') {
        in_desc = true;
        open_at = i;
        desc_len = 0;
      } else {
        glyph(text[i]);
      }
      continue;
    }
    if (text[i] == '`') {
      in_desc = false;
      if (desc_len == 0) {
        glyph('`');
        continue;
      }
      // The description is rebuilt from the text between the two backquotes, again without control
      // bytes. Its length is capped by desc_max (80), so the 128-byte buffer holds it.
      char desc[128];
      size_t d = 0;
      for (size_t k = open_at + 1; k < i && d < sizeof desc; ++k) {
        unsigned char v = static_cast<unsigned char>(text[k]);
        if (v >= 0x20 && v != 0x7F) desc[d++] = text[k];
      }
      unsigned char attr;
      if (parse_colour(desc, d, &attr)) colour(attr);
    } else if (desc_len < desc_max) {
      ++desc_len;
    } else {
      in_desc = false;  // far too long for a colour name: a lone backquote
      // Shows everything from the opening backquote through the current character, the same text
      // put replays in that case.
      show_literal(open_at, i + 1);
    }
  }
  // A backquote still open at the end of the argument is shown literally, control bytes excepted.
  if (in_desc) show_literal(open_at, n);
}

}  // namespace

// With cap 0 nothing is written; otherwise o + 1 < cap keeps one byte free, so out is always
// terminated, cut to fit.
void colour_plain_text(const char* text, char* out, size_t cap) {
  if (cap == 0) return;
  size_t o = 0;
  scan_argument(text, strlen(text), ColourWriter::kDescSize,
                [&](char c) {
                  if (o + 1 < cap) out[o++] = c;
                },
                [](unsigned char) {});
  out[o] = '\0';
}

// Two passes over the same text: the first counts the columns shown, the second emits them. For
// example "`red`ab" with width 5, right-aligned, gives 3 spaces, then red, then "ab".
void ColourWriter::put_argument(const char* text, size_t n, long long width, bool left,
                                long long precision) {
  long long shown = 0;
  scan_argument(text, n, kDescSize, [&](char) { ++shown; }, [](unsigned char) {});
  // Precision cuts the shown count, and width pads against that count, not against the byte
  // length.
  if (precision >= 0 && shown > precision) shown = precision;
  auto pad = [&] {
    for (long long k = shown; k < width; ++k) emit(' ');
  };
  if (!left) pad();
  long long left_to_show = shown;
  scan_argument(
      text, n, kDescSize,
      [&](char c) {
        if (left_to_show > 0) emit(c), --left_to_show;
      },
      [&](unsigned char attr) {
        // With a precision, a colour that comes after the last shown character is dropped with the
        // cut text; without a precision it still takes effect.
        if (left_to_show == 0 && precision >= 0) return;  // cut off with its text
        send_pending();
        kit_set_attr(attr);
      });
  if (left) pad();
}

// A description still open is printed as a backquote and its collected text before the final send.
void ColourWriter::finish() {
  if (in_desc_) {
    in_desc_ = false;
    emit('`');
    for (size_t k = 0; k < desc_len_; ++k) emit(desc_[k]);
  }
  send_pending();
}
