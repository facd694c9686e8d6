// The two small text routines of the record code: colour-code removal and
// case-insensitive containment.
#include <cctype>
#include <cstring>

#include "host/player_io.h"
#include "host/record_codec.h"

char* strip(const char* text) {
  // Long enough for any line the module handles; longer text is cut.
  static char buffer[1024];
  strip_colour_codes(buffer, sizeof buffer, text != nullptr ? text : "");
  return buffer;
}

int g_strstr(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return 0;
  const size_t n = std::strlen(pattern);
  for (const char* t = text;; ++t) {
    size_t i = 0;
    while (i < n && t[i] != '\0' &&
           std::toupper(static_cast<unsigned char>(t[i])) ==
               std::toupper(static_cast<unsigned char>(pattern[i])))
      ++i;
    if (i == n) return 1;
    if (*t == '\0') return 0;
  }
}
