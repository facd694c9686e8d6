// Key input: the key buffer fed from the wire, single keys, choices and line
// input.
#include <cctype>
#include <cstring>

#include "kit/keys.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/session.h"
#include "kit/wire.h"

namespace {

constexpr unsigned kBufSize = 256;
unsigned char g_keys[kBufSize];
unsigned g_head = 0, g_count = 0;
bool g_after_cr = false;  // the last byte fed was a CR

void push_key(unsigned char c) {
  bool after_cr = g_after_cr;
  g_after_cr = (c == '\r');
  if (c == 0) return;                   // NUL: the tail of CR NUL, or nothing
  if (c == '\n' && after_cr) return;    // CR LF is one Enter
  if (g_count == kBufSize) return;      // typed far ahead: drop
  g_keys[(g_head + g_count) % kBufSize] = c;
  ++g_count;
}

bool is_printable(unsigned char c) { return c >= 0x20 && c != 0x7F; }

}  // namespace

void keys_pump() {
  unsigned char in[128];
  size_t n;
  while ((n = wire_read(in, sizeof in)) > 0) {
    session_key_arrived();
    for (size_t i = 0; i < n; ++i) push_key(in[i]);
    if (n < sizeof in) break;
  }
}

bool keys_waiting() { return g_count > 0; }

int keys_peek() { return g_count == 0 ? -1 : g_keys[g_head]; }

int keys_take() {
  if (g_count == 0) return -1;
  unsigned char c = g_keys[g_head];
  g_head = (g_head + 1) % kBufSize;
  --g_count;
  return c;
}

void keys_clear() { g_count = 0; }

char od_get_key(bool wait) {
  for (;;) {
    od_kernel();
    keys_pump();
    if (keys_waiting()) return static_cast<char>(keys_take());
    if (!wait) return 0;
    od_wait_input(-1);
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

void od_input_str(char* buffer, int max_len, unsigned char min_char, unsigned char max_char) {
  if (buffer == nullptr) return;
  if (max_len < 0) max_len = 0;
  int len = 0;
  buffer[0] = '\0';
  for (;;) {
    unsigned char c = static_cast<unsigned char>(od_get_key(true));
    if (c == '\r' || c == '\n') break;
    if (c == 8 || c == 127) {
      if (len > 0) {
        buffer[--len] = '\0';
        kit_send("\b \b");
      }
      continue;
    }
    // Control keys never enter a line, whatever the range.
    if (!is_printable(c) || c < min_char || c > max_char || len >= max_len) continue;
    buffer[len++] = static_cast<char>(c);
    buffer[len] = '\0';
    kit_send(reinterpret_cast<const char*>(&c), 1);
  }
  kit_send("\n\r");
}
