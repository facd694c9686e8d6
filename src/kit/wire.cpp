// The caller connection: a small output buffer on stdout with the optional
// CP437 to UTF-8 translation, raw-mode stdin, and carrier-loss detection.
#include "kit/wire.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "kit/od.h"

namespace {

int g_in_fd = 0;
int g_out_fd = 1;

volatile sig_atomic_t g_carrier_lost = 0;
volatile sig_atomic_t g_abandon = 0;  // see wire_abandon()

// Output: bytes waiting for the next flush.  Room for one translated byte
// (at most three UTF-8 bytes) is always kept.
constexpr size_t kOutSize = 4096;
char g_out[kOutSize];
size_t g_out_len = 0;

// Translation decision: -1 not yet made, 0 CP437 as is, 1 UTF-8.
int g_translate = -1;
// Where the translator is in an escape sequence (whose bytes pass as they are).
enum EscState { kText, kEsc, kCsi };
EscState g_esc = kText;

// Typed UTF-8 being decoded: code point so far and continuation bytes to come.
uint32_t g_in_cp = 0;
int g_in_need = 0;

// Raw mode.
struct termios g_saved_tio;
volatile sig_atomic_t g_raw_active = 0;

// Self-pipe that wakes a wait from a signal handler.
int g_wake[2] = {-1, -1};
// A descriptor of the module's that also ends a wait (wire_set_extra_fd).
int g_extra_fd = -1;
bool (*g_extra_drain)(int fd) = nullptr;
bool g_extra_woke = false;

bool locale_is_utf8() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* v = getenv(name);
    if (v == nullptr || *v == '\0') continue;
    for (const char* p = v; *p; ++p)
      if (strncasecmp(p, "UTF-8", 5) == 0 || strncasecmp(p, "UTF8", 4) == 0) return true;
    return false;
  }
  return false;
}

void ensure_wake_pipe() {
  if (g_wake[0] >= 0) return;
  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
}

void mark_lost() {
  g_carrier_lost = 1;
  g_out_len = 0;
}

void put_utf8(uint32_t cp) {
  if (cp < 0x80) {
    g_out[g_out_len++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    g_out[g_out_len++] = static_cast<char>(0xC0 | (cp >> 6));
    g_out[g_out_len++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    g_out[g_out_len++] = static_cast<char>(0xE0 | (cp >> 12));
    g_out[g_out_len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    g_out[g_out_len++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Control bytes that a PC shows as a glyph (DEL included, which a UTF-8
// console would swallow); the others (BEL BS TAB LF VT FF CR ESC) keep their
// terminal meaning.
bool is_glyph_control(unsigned char c) {
  return (c >= 0x01 && c <= 0x06) || (c >= 0x0E && c <= 0x1A) || (c >= 0x1C && c <= 0x1F) ||
         c == 0x7F;
}

// Escape sequences pass as they are; a byte of 0x80 or more is always
// translated (it cannot belong to a sequence, which it ends), so the console
// never gets a raw CP437 byte.
void put_translated(unsigned char c) {
  if (c >= 0x80) {
    g_esc = kText;
    put_utf8(cp437_to_unicode(c));
    return;
  }
  switch (g_esc) {
    case kEsc:
      g_esc = (c == '[') ? kCsi : (c >= 0x20 && c <= 0x2F) ? kEsc : kText;
      g_out[g_out_len++] = static_cast<char>(c);
      return;
    case kCsi:
      if (c >= 0x40 && c <= 0x7E) g_esc = kText;
      if (c == 0x18 || c == 0x1A) g_esc = kText;  // CAN and SUB end a sequence
      g_out[g_out_len++] = static_cast<char>(c);
      return;
    case kText:
      break;
  }
  if (c == 0x1B) {
    g_esc = kEsc;
    g_out[g_out_len++] = static_cast<char>(c);
  } else if (is_glyph_control(c)) {
    put_utf8(cp437_to_unicode(c));
  } else {
    g_out[g_out_len++] = static_cast<char>(c);
  }
}

// Feeds one typed byte to the UTF-8 decoder; returns the CP437 key or -1.
int decode_typed(unsigned char c) {
  if (g_in_need > 0) {
    if ((c & 0xC0) == 0x80) {
      g_in_cp = (g_in_cp << 6) | (c & 0x3F);
      if (--g_in_need > 0) return -1;
      unsigned char key = unicode_to_cp437(g_in_cp);
      return key ? key : -1;
    }
    g_in_need = 0;  // broken sequence: drop it and look at this byte afresh
  }
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) {
    g_in_cp = c & 0x1F;
    g_in_need = 1;
  } else if ((c & 0xF0) == 0xE0) {
    g_in_cp = c & 0x0F;
    g_in_need = 2;
  } else if ((c & 0xF8) == 0xF0) {
    g_in_cp = c & 0x07;
    g_in_need = 3;
  }
  return -1;
}

}  // namespace

void wire_configure() {
  ensure_wake_pipe();
  signal(SIGPIPE, SIG_IGN);
  switch (od_control.od_charset) {
    case OdCharset::Cp437:
      g_translate = 0;
      break;
    case OdCharset::Utf8:
      g_translate = 1;
      break;
    default:
      // A remote caller's terminal reads CP437 whatever locale the board
      // runs the door in.
      g_translate = (od_control.baud == 0 && isatty(g_out_fd) && locale_is_utf8()) ? 1 : 0;
      break;
  }
}

bool wire_translating() {
  if (g_translate < 0) wire_configure();
  return g_translate == 1;
}

void wire_raw_mode() {
  if (g_raw_active || !isatty(g_in_fd)) return;
  struct termios tio;
  if (tcgetattr(g_in_fd, &tio) != 0) return;
  g_saved_tio = tio;
  cfmakeraw(&tio);
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(g_in_fd, TCSANOW, &tio) == 0) g_raw_active = 1;
}

void wire_restore_terminal() {
  if (!g_raw_active) return;
  g_raw_active = 0;
  tcsetattr(g_in_fd, TCSANOW, &g_saved_tio);
}

void wire_write(const char* bytes, size_t n) {
  if (g_carrier_lost) return;
  bool translate = wire_translating();
  for (size_t i = 0; i < n; ++i) {
    if (g_out_len + 4 > kOutSize) {
      wire_flush();
      if (g_carrier_lost) return;
    }
    if (translate)
      put_translated(static_cast<unsigned char>(bytes[i]));
    else
      g_out[g_out_len++] = bytes[i];
  }
}

void wire_flush() {
  size_t done = 0;
  while (done < g_out_len && !g_carrier_lost) {
    if (g_abandon) {
      // Ending: only what the line takes at once (a signal also ends a
      // wait here, which a blocked write would not notice).
      struct pollfd p = {g_out_fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0 || !(p.revents & POLLOUT)) {
        mark_lost();
        break;
      }
    }
    ssize_t w = write(g_out_fd, g_out + done, g_out_len - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      if (g_abandon) mark_lost();  // interrupted by the hang-up signal
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {g_out_fd, POLLOUT, 0};
      poll(&p, 1, 1000);
    } else {
      mark_lost();  // EPIPE, EIO and the like: the line is gone
    }
  }
  g_out_len = 0;
}

namespace {
// Set when a wait has just run out with nothing on the line: every read within
// the next millisecond can skip looking again (a byte arriving meanwhile ends
// the next wait at once, so nothing is lost).  An idle menu's pass then costs
// its wait alone: the reads after the wait and at the start of the next wait
// look at the line no more.
bool g_line_seen_empty = false;
struct timespec g_line_seen_at;

bool line_just_seen_empty() {
  if (!g_line_seen_empty) return false;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long ns = (now.tv_sec - g_line_seen_at.tv_sec) * 1000000000LL +
                 (now.tv_nsec - g_line_seen_at.tv_nsec);
  return ns >= 0 && ns < 1000000LL;
}
}  // namespace

size_t wire_read(unsigned char* out, size_t max) {
  size_t got = 0;
  if (line_just_seen_empty()) return 0;
  while (got < max && !g_carrier_lost) {
    struct pollfd p = {g_in_fd, POLLIN, 0};
    int r = poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (p.revents & POLLNVAL) {
      g_carrier_lost = 1;
      break;
    }
    unsigned char raw[256];
    size_t room = max - got < sizeof raw ? max - got : sizeof raw;
    ssize_t n = read(g_in_fd, raw, room);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      g_carrier_lost = 1;  // end of input, EIO: the caller hung up
      break;
    }
    bool translate = wire_translating();
    for (ssize_t i = 0; i < n; ++i) {
      if (!translate) {
        out[got++] = raw[i];
        continue;
      }
      int key = decode_typed(raw[i]);
      if (key >= 0) out[got++] = static_cast<unsigned char>(key);
    }
    if (static_cast<size_t>(n) < room) break;  // drained what was there
  }
  return got;
}

bool wire_wait(int ms) {
  wire_flush();
  if (g_carrier_lost) return false;
  // Negative descriptors are ignored by poll.
  struct pollfd p[3] = {{g_in_fd, POLLIN, 0}, {g_wake[0], POLLIN, 0}, {g_extra_fd, POLLIN, 0}};
  int r = poll(p, 3, ms < 0 ? -1 : ms);
  if (r > 0 && g_extra_fd >= 0 && (p[2].revents & POLLIN) &&
      (g_extra_drain == nullptr || g_extra_drain(g_extra_fd))) {
    g_extra_woke = true;
  }
  // Whatever ended this wait, the line is known empty only when poll said so.
  g_line_seen_empty = r == 0 || (r > 0 && p[0].revents == 0);
  if (g_line_seen_empty) clock_gettime(CLOCK_MONOTONIC, &g_line_seen_at);
  if (r <= 0) return false;
  if (g_wake[0] >= 0 && (p[1].revents & POLLIN)) {
    char drain[64];
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
  if (p[0].revents & POLLNVAL) {
    g_carrier_lost = 1;
    return false;
  }
  return (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void wire_set_extra_fd(int fd, bool (*drain)(int fd)) {
  g_extra_fd = fd;
  g_extra_drain = drain;
  g_extra_woke = false;
}

bool wire_take_extra_wake() {
  bool woke = g_extra_woke;
  g_extra_woke = false;
  return woke;
}

void wire_wake() {
  if (g_wake[1] < 0) return;
  int saved = errno;
  char c = 1;
  ssize_t ignored = write(g_wake[1], &c, 1);
  (void)ignored;
  errno = saved;
}

void wire_abandon() { g_abandon = 1; }

bool wire_carrier_lost() { return g_carrier_lost != 0; }

void wire_use_fds(int in_fd, int out_fd) {
  g_in_fd = in_fd;
  g_out_fd = out_fd;
  g_carrier_lost = 0;
  g_abandon = 0;
  g_line_seen_empty = false;
  g_out_len = 0;
  g_translate = -1;
  g_esc = kText;
  g_in_need = 0;
}
