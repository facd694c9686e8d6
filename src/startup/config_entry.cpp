// The configuration program's entry fields: scrolling inside the message box,
// the character classes, and the range check of numbers.
#include "startup/config_entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/od.h"

namespace {

// The inside of the message box: columns 6-74; texts start at column 7.
constexpr int kBoxTextCol = 7;
constexpr int kBoxLastCol = 74;

bool Takes(EntryChars chars, unsigned char c) {
  switch (chars) {
    case EntryChars::kDigits: return c >= '0' && c <= '9';
    case EntryChars::kPath: return c >= 0x20 && c < 0x7F;
    case EntryChars::kText: return c >= 0x20 && c != 0x7F;
  }
  return false;
}

bool Ansi() { return od_control.user_ansi || od_control.user_rip; }

// Shows the end of `text` that fits `width` cells, padded with blanks, and
// leaves the cursor after it.
void ShowField(const std::string& text, int row, int col, int width) {
  size_t shown = text.size() > static_cast<size_t>(width) ? static_cast<size_t>(width) : text.size();
  od_set_cursor(row, col);
  od_printf("%s", text.c_str() + (text.size() - shown));
  od_repeat(' ', static_cast<unsigned char>(width - static_cast<int>(shown)));
  od_set_cursor(row, col + static_cast<int>(shown));
}

// Drops the rest of an escape sequence whose ESC was just read.
void SkipEscape() {
  if (!od_wait_input(50)) return;
  char c = od_get_key(false);
  if (c != '[' && c != 'O') return;
  while (od_wait_input(50)) {
    unsigned char b = static_cast<unsigned char>(od_get_key(false));
    if (b >= 0x40 && b <= 0x7E) return;
  }
}

}  // namespace

void BoxLine(int row, const char* text, const char* detail) {
  if (Ansi()) {
    od_set_cursor(row, kBoxTextCol - 1);
    od_repeat(' ', kBoxLastCol - kBoxTextCol + 2);
    od_set_cursor(row, kBoxTextCol);
  }
  od_print_text(text);
  // The detail is cut so that the line stays inside the box.
  int room = kBoxLastCol - kBoxTextCol + 1;
  for (const char* p = text; *p; ++p) {
    if (*p == '`') {
      while (*++p && *p != '`') {
      }
      if (!*p) break;
      continue;
    }
    --room;
  }
  if (room > 0) od_printf("%.*s", room, detail);
  if (!Ansi()) od_printf("\n\r");
}

bool BoxEntry(char* buffer, int max_len, int row, int col, int width, EntryChars chars) {
  bool ansi = Ansi();
  if (width < 1) width = 1;
  std::string text;
  if (ansi) ShowField(text, row, col, width);
  for (;;) {
    unsigned char c = static_cast<unsigned char>(od_get_key(true));
    if (c == '\r' || c == '\n') break;
    if (c == 0x1B) {
      SkipEscape();
      continue;
    }
    if (c == 8 || c == 0x7F) {
      if (text.empty()) continue;
      text.pop_back();
      if (ansi)
        ShowField(text, row, col, width);
      else
        od_disp_str("\b \b");
      continue;
    }
    if (!Takes(chars, c) || static_cast<int>(text.size()) >= max_len) continue;
    text.push_back(static_cast<char>(c));
    if (ansi)
      ShowField(text, row, col, width);
    else
      od_printf("%c", c);
  }
  if (!ansi) od_printf("\n\r");
  if (text.empty()) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool NumberEntry(char* field, size_t field_size, long min, long max, int row, int col,
                 int hint_row) {
  char hint[96];
  std::snprintf(hint, sizeof hint, "`green`A number from %ld to %ld; Enter alone keeps ", min, max);
  BoxLine(hint_row, hint, field);
  if (Ansi()) od_set_cursor(row, col);
  int digits = std::snprintf(nullptr, 0, "%ld", max);
  if (static_cast<size_t>(digits) >= field_size) digits = static_cast<int>(field_size) - 1;
  char typed[24] = "";
  if (!BoxEntry(typed, digits, row, col, digits, EntryChars::kDigits)) return false;
  long value = std::strtol(typed, nullptr, 10);
  if (value < min || value > max) {
    std::snprintf(hint, sizeof hint, "`bright red`%s is not from %ld to %ld; kept ", typed, min, max);
    BoxLine(hint_row, hint, field);
    od_printf(". Hit a key");
    od_get_key(true);
    return false;
  }
  // Stored without leading zeros, as the module reads it.
  std::snprintf(field, field_size, "%ld", value);
  return true;
}
