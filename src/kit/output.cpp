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

namespace {

// A sequence on its way to the caller, held until the shadow has judged it.
char g_held[256];
size_t g_held_len = 0;
bool g_held_cut = false;  // longer than g_held: rebuilt from its parameters

void hold(unsigned char c) {
  if (g_held_len < sizeof g_held)
    g_held[g_held_len++] = static_cast<char>(c);
  else
    g_held_cut = true;
}

void drop_held() {
  g_held_len = 0;
  g_held_cut = false;
}

// Sends the held sequence, which the shadow has just carried out.  One too
// long to hold (a run of zeros, say) is sent as the shadow read it.
void send_held(const ShadowScreen& s, unsigned char final) {
  if (!g_held_cut) {
    wire_write(g_held, g_held_len);
  } else {
    char seq[SHADOW_MAX_PARAMS * 6 + 8];
    size_t n = 0;
    seq[n++] = '\x1b';
    seq[n++] = '[';
    for (int i = 0; i < s.nparams; ++i) {
      if (i > 0) seq[n++] = ';';
      if (s.params[i] >= 0) n += static_cast<size_t>(snprintf(seq + n, 6, "%d", s.params[i]));
    }
    seq[n++] = static_cast<char>(final);
    wire_write(seq, n);
  }
  drop_held();
}

// True when `c` is a line feed (or VT), or the final byte of ESC D, ESC E
// or ESC M: a move to another line.
bool line_move_follows(const ShadowScreen& s, unsigned char c) {
  if (c == '\n' || c == '\v') return true;
  const bool after_lone_esc = !shadow_in_ground(s) && g_held_len == 1 && g_held[0] == '\x1b';
  return after_lone_esc && (c == 'D' || c == 'E' || c == 'M');
}

}  // namespace

// Every byte goes through the shadow first, and the caller's terminal gets
// only what the shadow carried out the same way: a sequence the shadow does
// not model is not sent, and a colour change it models only in part is sent
// as the colours the shadow now holds.  So the two screens never part.
//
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
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const bool was_ground = shadow_in_ground(s);
    if (s.wrap_pending && line_move_follows(s, c)) {
      // Terminals differ on whether a line feed, index or reverse index ends
      // a pending wrap (some keep it when the screen scrolls); a cursor move
      // ends it on all of them, and in the shadow.
      char cup[16];
      wire_write(cup, static_cast<size_t>(std::snprintf(cup, sizeof cup, "\x1b[%d;%dH", s.row + 1,
                                                        SHADOW_COLS)));
      s.wrap_pending = false;
    }
    const ShadowVerdict v = shadow_feed_byte(s, c);
    switch (v) {
      case ShadowVerdict::kSend:
        if (c == 0x0C && was_ground)
          wire_write("\x1b[2J\x1b[H", 7);
        else
          wire_write(bytes + i, 1);
        break;
      case ShadowVerdict::kHold:
        hold(c);
        break;
      case ShadowVerdict::kSkip:
        break;
      case ShadowVerdict::kRestart:
        drop_held();
        hold(c);
        break;
      case ShadowVerdict::kSendHeld:
        hold(c);
        send_held(s, c);
        break;
      case ShadowVerdict::kDropHeld:
        drop_held();
        break;
      case ShadowVerdict::kRewrite: {
        drop_held();
        char sgr[24];
        wire_write(sgr, shadow_pen_sgr(s, sgr));
        break;
      }
      case ShadowVerdict::kSendCursor:
      case ShadowVerdict::kSendCursorPen: {
        drop_held();
        char seq[40];
        size_t len = static_cast<size_t>(
            std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", s.row + 1, s.col + 1));
        if (v == ShadowVerdict::kSendCursorPen) len += shadow_pen_sgr(s, seq + len);
        wire_write(seq, len);
        break;
      }
      case ShadowVerdict::kAbortSend:
        drop_held();
        wire_write(bytes + i, 1);
        break;
    }
    if (s.erased_home) {
      s.erased_home = false;
      const bool home_follows = n - (i + 1) >= 3 && std::memcmp(bytes + i + 1, "\x1b[H", 3) == 0;
      if (!home_follows) wire_write("\x1b[H", 3);
    }
  }
}

void kit_send_raw(const char* bytes, size_t n) { wire_write(bytes, n); }

void kit_set_attr(unsigned char attr) {
  ShadowScreen& s = kit_shadow();
  if (!kit_has_ansi()) {
    shadow_set_attr(s, attr);
    return;
  }
  if (shadow_pen_is(s, attr)) return;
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
