// The formatter for table texts: fills %s, %d and %ld from a list of values in
// order, and nothing else, so no table or outside text is ever a printf format.
#pragma once

#include <cstddef>
#include <initializer_list>

struct FormatArg {
  FormatArg(const char* text) : text(text == nullptr ? "" : text), number(0), is_text(true) {}
  FormatArg(long value) : text(""), number(value), is_text(false) {}
  FormatArg(int value) : text(""), number(value), is_text(false) {}
  const char* text;
  long number;
  bool is_text;
};

// Writes `format` into `out` (`cap` bytes, always terminated, cut to fit) with
// each %s, %d or %ld replaced by the next argument: %s takes a text, %d and
// %ld a number (a value of the other kind gives "" or 0, a missing one too).
// "%%" is one percent sign; any other '%' stands for itself.
void FillFormat(char* out, size_t cap, const char* format, const FormatArg* args, size_t count);
inline void FillFormat(char* out, size_t cap, const char* format,
                       std::initializer_list<FormatArg> args) {
  FillFormat(out, cap, format, args.begin(), args.size());
}
