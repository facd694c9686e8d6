// Checks of what arrives on the command line and in directory settings: the
// node number, directory prefixes, and the binary's own directory.
#include <unistd.h>

#include <cstring>

#include "startup/startup.h"

// Takes one to four digits with no leading zero, so 1..9999; for example "12" gives 12, while "0"
// and "007" fail. `*number` is left alone on failure.
bool ParseNodeText(const char* text, int* number) {
  size_t n = std::strlen(text);
  if (n == 0 || n > 4 || text[0] == '0') return false;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  *number = value;
  return true;
}

// Backslashes become slashes, and a slash is added when the value lacks a trailing separator. An
// empty value stays empty. For example "C:\door" becomes "C:/door/", which needs a `cap` of at
// least 9.
bool MakeDirPrefix(const char* value, char* out, size_t cap) {
  size_t n = std::strlen(value);
  bool add = n > 0 && value[n - 1] != '/' && value[n - 1] != '\\';
  if (n + (add ? 1 : 0) + 1 > cap) return false;
  for (size_t i = 0; i < n; ++i) out[i] = value[i] == '\\' ? '/' : value[i];
  if (add) out[n++] = '/';
  out[n] = '\0';
  return true;
}

// `length` gets the needed length even when `cap` is too small. The copied directory keeps its
// trailing slash.
bool ExecutableDir(char* out, size_t cap, size_t* length) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof exe) return false;
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return false;
  slash[1] = '\0';
  size_t len = std::strlen(exe);
  if (length != nullptr) *length = len;
  if (len + 1 > cap) return false;
  std::memcpy(out, exe, len + 1);
  return true;
}

long long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits are dropped once the value reaches 10^10, so it cannot overflow. Parsing stops at the
    // first non-digit, so "12abc" gives 12 and an empty text gives 0.
    if (value < 10000000000LL) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}
