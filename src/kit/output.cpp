// The kit's one output path (shadow screen, then the wire), attribute
// switching by SGR, and the plain output operations.
#include "kit/output.h"

#include <cstdio>
#include <cstring>

#include "kit/od.h"
#include "kit/shadow.h"
#include "kit/wire.h"

namespace {

// Builds the SGR sequence that sets `attr` from scratch; returns its length.
size_t format_sgr(unsigned char attr, char* sgr) {
  // PC colour numbers to ANSI colour numbers (red and blue trade places).
  static const char kAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  size_t n = 0;
  sgr[n++] = '\x1b';
  sgr[n++] = '[';
  sgr[n++] = '0';
  if (attr & 0x08) {
    sgr[n++] = ';';
    sgr[n++] = '1';
  }
  if (attr & 0x80) {
    sgr[n++] = ';';
    sgr[n++] = '5';
  }
  sgr[n++] = ';';
  sgr[n++] = '3';
  sgr[n++] = kAnsi[attr & 7];
  sgr[n++] = ';';
  sgr[n++] = '4';
  sgr[n++] = kAnsi[(attr >> 4) & 7];
  sgr[n++] = 'm';
  return n;
}

}  // namespace

// Art is drawn for BBS terminals, on which ESC[2J also homes the cursor and a
// form feed clears the screen; the shadow follows them.  VT-style terminals do
// neither, so the caller gets a cursor-home after such a clear and a clear and
// home in place of a form feed: every terminal then agrees with the shadow.
void kit_send(const char* bytes, size_t n) {
  ShadowScreen& s = kit_shadow();
  if (!kit_has_ansi()) {
    shadow_feed(s, reinterpret_cast<const unsigned char*>(bytes), n);
    s.erased_home = false;  // a plain terminal is sent no sequences to mend
    wire_write(bytes, n);
    return;
  }
  size_t run = 0;  // start of the bytes not yet written
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const bool was_ground = shadow_in_ground(s);
    shadow_feed(s, &c, 1);
    if (c == 0x0C && was_ground) {
      wire_write(bytes + run, i - run);
      wire_write("\x1b[2J\x1b[H", 7);
      run = i + 1;
    } else if (s.erased_home) {
      s.erased_home = false;
      wire_write(bytes + run, i + 1 - run);
      const bool home_follows = n - (i + 1) >= 3 && std::memcmp(bytes + i + 1, "\x1b[H", 3) == 0;
      if (!home_follows) wire_write("\x1b[H", 3);
      run = i + 1;
    }
  }
  wire_write(bytes + run, n - run);
}

void kit_send_raw(const char* bytes, size_t n) { wire_write(bytes, n); }

void kit_set_attr(unsigned char attr) {
  ShadowScreen& s = kit_shadow();
  if (!kit_has_ansi()) {
    s.attr = attr;
    return;
  }
  if (s.attr == attr) return;
  char sgr[24];
  kit_send(sgr, format_sgr(attr, sgr));
}

void kit_flush() { wire_flush(); }

bool kit_has_ansi() { return od_control.user_ansi || od_control.user_rip; }

void od_putch(char ch) { kit_send(&ch, 1); }

void od_repeat(char ch, unsigned char times) {
  char run[256];
  for (unsigned i = 0; i < times; ++i) run[i] = ch;
  kit_send(run, times);
}

void od_disp_str(const char* text) {
  if (text != nullptr) kit_send(text);
}

void od_disp(const char* buffer, int size, bool /*local*/) {
  if (buffer != nullptr && size > 0) kit_send(buffer, static_cast<size_t>(size));
}
