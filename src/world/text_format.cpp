// FillFormat: %s, %d and %ld taken in order from a typed list, every other
// byte of the format copied as it is.
#include "world/text_format.h"

#include <cstdio>
#include <cstring>

void FillFormat(char* out, size_t cap, const char* format, const FormatArg* args, size_t count) {
  if (cap == 0) return;
  size_t o = 0;
  // One byte is always kept for the terminator: with cap 5, "abcdef" leaves "abcd", and once o
  // reaches cap - 1 nothing more is copied.
  auto put = [&](const char* text, size_t n) {
    if (o + 1 >= cap) return;
    if (n > cap - 1 - o) n = cap - 1 - o;
    std::memcpy(out + o, text, n);
    o += n;
  };
  const FormatArg* next = args;
  const FormatArg* end = args + count;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      put(p, 1);
      continue;
    }
    const bool is_s = p[1] == 's';
    const bool is_d = p[1] == 'd';
    const bool is_ld = p[1] == 'l' && p[2] == 'd';
    if (p[1] == '%') {
      put("%", 1);
      ++p;
      continue;
    }
    // An unknown directive such as "%x" copies only the '%'; the x follows on the next pass. A '%'
    // at the very end sees '\0' and is also copied.
    if (!is_s && !is_d && !is_ld) {
      put(p, 1);
      continue;
    }
    // Arguments are used strictly in order; once they run out, %s gives "" and the number forms
    // give 0.
    const FormatArg* arg = next != end ? next++ : nullptr;
    if (is_s) {
      const char* text = arg != nullptr && arg->is_text ? arg->text : "";
      put(text, std::strlen(text));
    } else {
      char number[24];
      int n = std::snprintf(number, sizeof number, "%ld",
                            arg != nullptr && !arg->is_text ? arg->number : 0L);
      put(number, static_cast<size_t>(n));
    }
    // This steps past the conversion letters: one for s or d, two for ld.
    p += is_ld ? 2 : 1;
  }
  out[o] = '\0';
}
