// od_printf and od_print_text: formatted and outside text to the caller, with
// backquoted colour names.  One pass over the format, no heap per call.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/colour.h"
#include "kit/od.h"

namespace {

// Argument text: colour names in it take effect, control bytes are dropped,
// and width and precision count what is shown.
void put_argument_text(ColourWriter& w, const char* s, size_t len, long long width, bool left,
                       long long precision) {
  w.put_argument(s, len, width, left, precision);
}

// One numeric or pointer conversion, formatted by snprintf from `spec`.
template <typename T>
void put_number(ColourWriter& w, const char* spec, T value) {
  char buf[128];
  int n = snprintf(buf, sizeof buf, spec, value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    w.put(buf, static_cast<size_t>(n), true);
    return;
  }
  // A very wide field: format it once more at its full size.
  char* big = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
  if (big == nullptr) return;
  snprintf(big, static_cast<size_t>(n) + 1, spec, value);
  w.put(big, static_cast<size_t>(n), true);
  free(big);
}

// The arguments still to read.  Wrapped so the steps below can each take
// theirs from one list (a va_list itself cannot be passed on portably).
struct Args {
  va_list ap;
};

enum Length { kNone, kHH, kH, kL, kLL, kZ, kJ, kT, kLD };

// One conversion as read from the format: `spec` is it rebuilt for snprintf,
// with '*' values written out; width and precision are -1 when not given.
struct Conversion {
  char spec[48];
  size_t sn = 0;
  bool left = false;
  long long width = -1, precision = -1;
  Length length = kNone;
  char conv = '\0';

  void add(char c) { spec[sn++] = c; }
};

// Flags: at most eight are kept in the rebuilt conversion.
const char* read_flags(const char* p, Conversion& c) {
  while (*p && strchr("-+ #0'", *p)) {
    if (*p == '-') c.left = true;
    if (c.sn < 8) c.add(*p);
    ++p;
  }
  return p;
}

// A width from the format or from '*' (a negative one means left-aligned),
// capped at a billion.
const char* read_width(const char* p, Conversion& c, Args& args) {
  if (*p == '*') {
    c.width = va_arg(args.ap, int);
    if (c.width < -1000000000) c.width = -1000000000;
    if (c.width < 0) {
      c.left = true;
      c.width = -c.width;
      c.add('-');
    }
    return p + 1;
  }
  while (*p >= '0' && *p <= '9') {
    c.width = (c.width < 0 ? 0 : c.width) * 10 + (*p - '0');
    if (c.width > 1000000000) c.width = 1000000000;
    ++p;
  }
  return p;
}

// A precision after '.', from the format or from '*' (a negative one means
// none), capped at a billion.
const char* read_precision(const char* p, Conversion& c, Args& args) {
  if (*p != '.') return p;
  ++p;
  c.precision = 0;
  if (*p == '*') {
    c.precision = va_arg(args.ap, int);
    if (c.precision < 0) c.precision = -1;  // a negative precision means none
    return p + 1;
  }
  while (*p >= '0' && *p <= '9') {
    c.precision = c.precision * 10 + (*p - '0');
    if (c.precision > 1000000000) c.precision = 1000000000;
    ++p;
  }
  return p;
}

// The length modifier (hh h l ll z j t L), copied into the rebuilt conversion.
const char* read_length(const char* p, Conversion& c) {
  const char* len_start = p;
  if (*p == 'h') {
    c.length = kH;
    if (*++p == 'h') {
      c.length = kHH;
      ++p;
    }
  } else if (*p == 'l') {
    c.length = kL;
    if (*++p == 'l') {
      c.length = kLL;
      ++p;
    }
  } else if (*p == 'z') {
    c.length = kZ, ++p;
  } else if (*p == 'j') {
    c.length = kJ, ++p;
  } else if (*p == 't') {
    c.length = kT, ++p;
  } else if (*p == 'L') {
    c.length = kLD, ++p;
  }
  for (const char* l = len_start; l < p; ++l) c.add(*l);
  return p;
}

// Reads the conversion after its '%' up to (not past) the conversion letter,
// which is left in c.conv ('\0' when the format ends first).
const char* read_conversion(const char* p, Conversion& c, Args& args) {
  c.add('%');
  p = read_flags(p, c);
  p = read_width(p, c, args);
  p = read_precision(p, c, args);
  if (c.width >= 0) c.sn += static_cast<size_t>(snprintf(c.spec + c.sn, 16, "%lld", c.width));
  if (c.precision >= 0) c.sn += static_cast<size_t>(snprintf(c.spec + c.sn, 16, ".%lld", c.precision));
  p = read_length(p, c);
  c.conv = *p;
  return p;
}

void put_signed(ColourWriter& w, const Conversion& c, Args& args) {
  switch (c.length) {
    case kL: put_number(w, c.spec, va_arg(args.ap, long)); break;
    case kLL: put_number(w, c.spec, va_arg(args.ap, long long)); break;
    case kZ: put_number(w, c.spec, va_arg(args.ap, ptrdiff_t)); break;
    case kJ: put_number(w, c.spec, va_arg(args.ap, intmax_t)); break;
    case kT: put_number(w, c.spec, va_arg(args.ap, ptrdiff_t)); break;
    default: put_number(w, c.spec, va_arg(args.ap, int)); break;
  }
}

void put_unsigned(ColourWriter& w, const Conversion& c, Args& args) {
  switch (c.length) {
    case kL: put_number(w, c.spec, va_arg(args.ap, unsigned long)); break;
    case kLL: put_number(w, c.spec, va_arg(args.ap, unsigned long long)); break;
    case kZ: put_number(w, c.spec, va_arg(args.ap, size_t)); break;
    case kJ: put_number(w, c.spec, va_arg(args.ap, uintmax_t)); break;
    case kT: put_number(w, c.spec, va_arg(args.ap, size_t)); break;
    default: put_number(w, c.spec, va_arg(args.ap, unsigned)); break;
  }
}

// Shows one conversion, taking its argument; `text` is the conversion as
// written, shown as it is when it is none.
void put_conversion(ColourWriter& w, const Conversion& c, const char* text, size_t text_len,
                    Args& args) {
  switch (c.conv) {
    case 'd':
    case 'i':
      put_signed(w, c, args);
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      put_unsigned(w, c, args);
      break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (c.length == kLD)
        put_number(w, c.spec, va_arg(args.ap, long double));
      else
        put_number(w, c.spec, va_arg(args.ap, double));
      break;
    case 'p':
      put_number(w, c.spec, va_arg(args.ap, void*));
      break;
    case 'c': {
      char ch = static_cast<char>(va_arg(args.ap, int));
      put_argument_text(w, &ch, 1, c.width, c.left, -1);
      break;
    }
    case 's': {
      if (c.length == kL) {
        (void)va_arg(args.ap, void*);  // wide strings are not shown
        break;
      }
      const char* s = va_arg(args.ap, const char*);
      if (s == nullptr) s = "(null)";
      put_argument_text(w, s, strlen(s), c.width, c.left, c.precision);
      break;
    }
    case 'n':
      (void)va_arg(args.ap, void*);  // never writes through an argument
      break;
    default:
      w.put(text, text_len, false);  // not a conversion
      break;
  }
}

// The format's literal text goes out as it is; each conversion is read, then
// shown with its argument.
void format_to(ColourWriter& w, const char* format, va_list ap) {
  Args args;
  va_copy(args.ap, ap);
  const char* p = format;
  while (*p) {
    const char* literal = p;
    while (*p && *p != '%') ++p;
    w.put(literal, static_cast<size_t>(p - literal), false);
    if (*p == '\0') break;

    const char* start = p++;
    if (*p == '%') {
      w.put("%", 1, false);
      ++p;
      continue;
    }
    Conversion c;
    p = read_conversion(p, c, args);
    if (c.conv == '\0') {
      w.put(start, static_cast<size_t>(p - start), false);  // cut-off conversion
      break;
    }
    ++p;
    c.add(c.conv);
    c.spec[c.sn] = '\0';
    put_conversion(w, c, start, static_cast<size_t>(p - start), args);
  }
  va_end(args.ap);
}

}  // namespace

void od_printf(const char* format, ...) {
  if (format == nullptr) return;
  ColourWriter w;
  va_list ap;
  va_start(ap, format);
  format_to(w, format, ap);
  va_end(ap);
  w.finish();
}

void od_print_text(const char* text) {
  if (text == nullptr) return;
  ColourWriter w;
  w.put(text, strlen(text), true);
  w.finish();
}

void od_print_own(const char* text) {
  if (text == nullptr) return;
  ColourWriter w;
  w.put(text, strlen(text), false);
  w.finish();
}
