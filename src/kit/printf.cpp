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

void format_to(ColourWriter& w, const char* format, va_list ap) {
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
    // The conversion is rebuilt into `spec` with '*' values written out.
    char spec[48];
    size_t sn = 0;
    spec[sn++] = '%';
    bool left = false;
    while (*p && strchr("-+ #0'", *p)) {
      if (*p == '-') left = true;
      if (sn < 8) spec[sn++] = *p;
      ++p;
    }
    long long width = -1, precision = -1;
    if (*p == '*') {
      width = va_arg(ap, int);
      if (width < -1000000000) width = -1000000000;
      if (width < 0) {
        left = true;
        width = -width;
        spec[sn++] = '-';
      }
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') {
        width = (width < 0 ? 0 : width) * 10 + (*p - '0');
        if (width > 1000000000) width = 1000000000;
        ++p;
      }
    }
    if (*p == '.') {
      ++p;
      precision = 0;
      if (*p == '*') {
        precision = va_arg(ap, int);
        if (precision < 0) precision = -1;  // a negative precision means none
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') {
          precision = precision * 10 + (*p - '0');
          if (precision > 1000000000) precision = 1000000000;
          ++p;
        }
      }
    }
    if (width >= 0) sn += static_cast<size_t>(snprintf(spec + sn, 16, "%lld", width));
    if (precision >= 0) sn += static_cast<size_t>(snprintf(spec + sn, 16, ".%lld", precision));
    enum { kNone, kHH, kH, kL, kLL, kZ, kJ, kT, kLD } length = kNone;
    const char* len_start = p;
    if (*p == 'h') {
      length = kH;
      if (*++p == 'h') {
        length = kHH;
        ++p;
      }
    } else if (*p == 'l') {
      length = kL;
      if (*++p == 'l') {
        length = kLL;
        ++p;
      }
    } else if (*p == 'z') {
      length = kZ, ++p;
    } else if (*p == 'j') {
      length = kJ, ++p;
    } else if (*p == 't') {
      length = kT, ++p;
    } else if (*p == 'L') {
      length = kLD, ++p;
    }
    for (const char* l = len_start; l < p; ++l) spec[sn++] = *l;
    char conv = *p;
    if (conv == '\0') {
      w.put(start, static_cast<size_t>(p - start), false);  // cut-off conversion
      break;
    }
    ++p;
    spec[sn++] = conv;
    spec[sn] = '\0';

    switch (conv) {
      case 'd':
      case 'i':
        switch (length) {
          case kL: put_number(w, spec, va_arg(ap, long)); break;
          case kLL: put_number(w, spec, va_arg(ap, long long)); break;
          case kZ: put_number(w, spec, va_arg(ap, ptrdiff_t)); break;
          case kJ: put_number(w, spec, va_arg(ap, intmax_t)); break;
          case kT: put_number(w, spec, va_arg(ap, ptrdiff_t)); break;
          default: put_number(w, spec, va_arg(ap, int)); break;
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        switch (length) {
          case kL: put_number(w, spec, va_arg(ap, unsigned long)); break;
          case kLL: put_number(w, spec, va_arg(ap, unsigned long long)); break;
          case kZ: put_number(w, spec, va_arg(ap, size_t)); break;
          case kJ: put_number(w, spec, va_arg(ap, uintmax_t)); break;
          case kT: put_number(w, spec, va_arg(ap, size_t)); break;
          default: put_number(w, spec, va_arg(ap, unsigned)); break;
        }
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (length == kLD)
          put_number(w, spec, va_arg(ap, long double));
        else
          put_number(w, spec, va_arg(ap, double));
        break;
      case 'p':
        put_number(w, spec, va_arg(ap, void*));
        break;
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        put_argument_text(w, &c, 1, width, left, -1);
        break;
      }
      case 's': {
        if (length == kL) {
          (void)va_arg(ap, void*);  // wide strings are not shown
          break;
        }
        const char* s = va_arg(ap, const char*);
        if (s == nullptr) s = "(null)";
        put_argument_text(w, s, strlen(s), width, left, precision);
        break;
      }
      case 'n':
        (void)va_arg(ap, void*);  // never writes through an argument
        break;
      default:
        w.put(start, static_cast<size_t>(p - start), false);  // not a conversion
        break;
    }
  }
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
