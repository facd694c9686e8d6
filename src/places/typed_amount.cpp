// Reading a typed amount: the leading number of a line, saturated into the
// field it goes into instead of wrapping, and the line input that reads it.
#include "places/typed_amount.h"

#include <cctype>

#include "host/saturate.h"
#include "kit/od.h"

namespace {

// The leading number, stopped from growing once it passes 32 bits.
int64_t LeadingNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    if (value <= INT64_C(1) << 40) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

}  // namespace

int32_t TypedAmount32(const char* text) {
  const int64_t v = LeadingNumber(text);
  return Sat32(v);
}

int16_t TypedAmount16(const char* text) {
  const int64_t v = LeadingNumber(text);
  return Sat16(v);
}

void ReadAmountLine(char* buffer, int length) { od_input_str(buffer, length, 32, 127); }
