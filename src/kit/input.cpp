// Key input: the escape-sequence decoder that feeds the key buffer, single
// keys, choices and line input with cursor editing.
#include <cctype>
#include <cstring>
#include <ctime>

#include "kit/keys.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/session.h"
#include "kit/wire.h"

namespace {

constexpr unsigned kBufSize = 256;
int g_keys[kBufSize];
unsigned g_head = 0, g_count = 0;

void push_key(int key) {
  if (g_count == kBufSize) return;  // typed far ahead: drop
  g_keys[(g_head + g_count) % kBufSize] = key;
  ++g_count;
}

long long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The decoder: every byte from the wire passes through one state.
//   kText     ordinary keys; CR LF and CR NUL are one Enter
//   kEsc      after ESC: '[' starts CSI, 'O' starts SS3, anything else means
//             the ESC was a key of its own
//   kCsi      CSI parameter and intermediate bytes up to the final byte
//   kCsiFkey  CSI '[' (a console's F1-F5): one more byte
//   kSs3      SS3: its final byte
enum DecodeState { kText, kEsc, kCsi, kCsiFkey, kSs3 };

struct Decoder {
  DecodeState state = kText;
  bool after_cr = false;  // the last byte was a CR
  char params[16];        // CSI bytes before the final one
  unsigned nparams = 0;
  long long last_byte_ms = 0;  // when the held sequence last grew
};
Decoder g_dec;

// The first CSI parameter as a number (0 when none).
int first_param() {
  int n = 0;
  for (unsigned i = 0; i < g_dec.nparams && g_dec.params[i] >= '0' && g_dec.params[i] <= '9'; ++i)
    n = n * 10 + (g_dec.params[i] - '0');
  return n;
}

// The key of a final byte shared by CSI and SS3 forms; 0 for none.
int cursor_key(unsigned char final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return kKeyF1;
    case 'Q': return kKeyF1 + 1;
    case 'R': return kKeyF1 + 2;
    case 'S': return kKeyF1 + 3;
    default: return 0;
  }
}

// CSI n ~ keys (VT220 editing keypad and function keys); 0 for none.
int tilde_key(int n) {
  switch (n) {
    case 1: case 7: return kKeyHome;
    case 2: return kKeyInsert;
    case 3: return kKeyDelete;
    case 4: case 8: return kKeyEnd;
    case 5: return kKeyPageUp;
    case 6: return kKeyPageDown;
    default: break;
  }
  if (n >= 11 && n <= 15) return kKeyF1 + (n - 11);
  if (n >= 17 && n <= 21) return kKeyF1 + 5 + (n - 17);
  if (n >= 23 && n <= 24) return kKeyF1 + 10 + (n - 23);
  return 0;
}

void finish_sequence(int key) {
  if (key != 0) push_key(key);
  g_dec.state = kText;
}

void decode(unsigned char c);

// A byte that does not belong in the held sequence: the sequence is dropped
// whole and the byte is read afresh.
void break_sequence(unsigned char c) {
  g_dec.state = kText;
  decode(c);
}

void decode_text(unsigned char c) {
  const bool after_cr = g_dec.after_cr;
  g_dec.after_cr = (c == '\r');
  if (c == 0) return;                 // NUL: the tail of CR NUL, or nothing
  if (c == '\n' && after_cr) return;  // CR LF is one Enter
  if (c == 0x1B) {
    g_dec.state = kEsc;
    g_dec.last_byte_ms = now_ms();
    return;
  }
  push_key(c);
}

void decode(unsigned char c) {
  switch (g_dec.state) {
    case kText:
      decode_text(c);
      return;
    case kEsc:
      g_dec.last_byte_ms = now_ms();
      if (c == '[') {
        g_dec.state = kCsi;
        g_dec.nparams = 0;
      } else if (c == 'O') {
        g_dec.state = kSs3;
      } else {
        push_key(0x1B);  // ESC was a key of its own
        g_dec.state = kText;
        decode_text(c);
      }
      return;
    case kCsi:
      g_dec.last_byte_ms = now_ms();
      if (c == '[' && g_dec.nparams == 0) {
        g_dec.state = kCsiFkey;
      } else if (c >= 0x20 && c <= 0x3F) {
        if (g_dec.nparams < sizeof g_dec.params) g_dec.params[g_dec.nparams++] = static_cast<char>(c);
      } else if (c >= 0x40 && c <= 0x7E) {
        finish_sequence(c == '~' ? tilde_key(first_param()) : cursor_key(c));
      } else {
        break_sequence(c);
      }
      return;
    case kCsiFkey:
      if (c >= 'A' && c <= 'E') finish_sequence(kKeyF1 + (c - 'A'));
      else if (c >= 0x40 && c <= 0x7E) finish_sequence(0);
      else break_sequence(c);
      return;
    case kSs3:
      g_dec.last_byte_ms = now_ms();
      if (c >= 0x40 && c <= 0x7E) finish_sequence(cursor_key(c));
      else if (c < 0x20 || c > 0x3F) break_sequence(c);  // modifier digits stay
      return;
  }
}

// A sequence held longer than kEscapeWaitMs is decided: a lone ESC is the
// ESC key, the start of a longer sequence is dropped.
void decide_held() {
  if (g_dec.state == kText || now_ms() - g_dec.last_byte_ms < kEscapeWaitMs) return;
  if (g_dec.state == kEsc) push_key(0x1B);
  g_dec.state = kText;
}

bool is_printable(int c) { return c >= 0x20 && c <= 0xFF && c != 0x7F; }

}  // namespace

void keys_pump() {
  unsigned char in[128];
  size_t n;
  while ((n = wire_read(in, sizeof in)) > 0) {
    session_key_arrived();
    for (size_t i = 0; i < n; ++i) decode(in[i]);
    if (n < sizeof in) break;
  }
  decide_held();
}

bool keys_waiting() { return g_count > 0; }

int keys_held_ms() {
  if (g_dec.state == kText) return -1;
  long long left = g_dec.last_byte_ms + kEscapeWaitMs - now_ms();
  return left > 0 ? static_cast<int>(left) : 0;
}

int keys_take() {
  if (g_count == 0) return -1;
  int c = g_keys[g_head];
  g_head = (g_head + 1) % kBufSize;
  --g_count;
  return c;
}

void keys_clear() {
  g_count = 0;
  g_dec.state = kText;
}

int kit_get_key(bool wait) {
  for (;;) {
    od_kernel();
    keys_pump();
    if (keys_waiting()) return keys_take();
    if (!wait) return 0;
    od_wait_input(-1);
  }
}

// Keys without a character are not handed out here: a hot key is a letter,
// a digit or a control key, never the tail of an arrow's sequence.
char od_get_key(bool wait) {
  for (;;) {
    int key = kit_get_key(wait);
    if (key < 0x100) return static_cast<char>(key);
  }
}

char od_get_answer(const char* choices) {
  if (choices == nullptr || *choices == '\0') return 0;
  for (;;) {
    unsigned char key = static_cast<unsigned char>(od_get_key(true));
    for (const char* c = choices; *c; ++c) {
      unsigned char choice = static_cast<unsigned char>(*c);
      if (choice == key || (choice < 0x80 && key < 0x80 && toupper(choice) == toupper(key)))
        return *c;
    }
  }
}

void od_clear_keybuffer() {
  keys_pump();  // drains what stdin holds now
  keys_clear();
}

namespace {

// Sends `n` backspaces (the cursor goes left without erasing).
void send_backspaces(int n) {
  static const char kBs[] = "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b";
  while (n > 0) {
    int k = n < 16 ? n : 16;
    kit_send(kBs, static_cast<size_t>(k));
    n -= k;
  }
}

// Redraws the line from `pos` to its end, `erase` blanks after it, and puts
// the cursor back at `pos`.  Backspaces move left on every terminal.
void redraw_tail(const char* buffer, int pos, int len, int erase) {
  kit_send(buffer + pos, static_cast<size_t>(len - pos));
  for (int i = 0; i < erase; ++i) kit_send(" ", 1);
  send_backspaces(len - pos + erase);
}

}  // namespace

// The cursor moves inside the line with the arrow keys, Home and End;
// characters are inserted at the cursor; backspace erases before it and
// Delete under it.  Every other key without a character is ignored.
void od_input_str(char* buffer, int max_len, unsigned char min_char, unsigned char max_char) {
  if (buffer == nullptr) return;
  if (max_len < 0) max_len = 0;
  int len = 0, pos = 0;
  buffer[0] = '\0';
  for (;;) {
    int key = kit_get_key(true);
    if (key == '\r' || key == '\n') break;
    if (key == 8 || key == 127) {
      if (pos == 0) continue;
      memmove(buffer + pos - 1, buffer + pos, static_cast<size_t>(len - pos + 1));
      --pos;
      --len;
      send_backspaces(1);
      redraw_tail(buffer, pos, len, 1);
      continue;
    }
    switch (key) {
      case kKeyLeft:
        if (pos > 0) --pos, send_backspaces(1);
        continue;
      case kKeyRight:
        if (pos < len) kit_send(buffer + pos++, 1);
        continue;
      case kKeyHome:
        send_backspaces(pos);
        pos = 0;
        continue;
      case kKeyEnd:
        kit_send(buffer + pos, static_cast<size_t>(len - pos));
        pos = len;
        continue;
      case kKeyDelete:
        if (pos == len) continue;
        memmove(buffer + pos, buffer + pos + 1, static_cast<size_t>(len - pos));
        --len;
        redraw_tail(buffer, pos, len, 1);
        continue;
      default:
        break;
    }
    // Control keys and keys without a character never enter a line.
    if (!is_printable(key) || key < min_char || key > max_char || len >= max_len) continue;
    memmove(buffer + pos + 1, buffer + pos, static_cast<size_t>(len - pos + 1));
    buffer[pos] = static_cast<char>(key);
    ++len;
    kit_send(buffer + pos, 1);
    ++pos;
    if (pos < len) redraw_tail(buffer, pos, len, 0);
  }
  kit_send("\n\r");
}
