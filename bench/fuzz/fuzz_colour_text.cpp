// Fuzzes the colour-name reader with text from outside (names, typed lines,
// other nodes' lines): the plain form never holds a control byte and always
// fits its buffer, and any colour description parses without a fault.
#include "fuzz_check.h"
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
  char plain[128];
  colour_plain_text(text.c_str(), plain, sizeof plain);
  const size_t n = strnlen(plain, sizeof plain);
  FUZZ_CHECK(n < sizeof plain);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(plain[i]);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
  }
  unsigned char attr = 0x07;
  parse_colour(text.data(), text.size(), &attr);
  return 0;
}
