// Output without escape sequences, counting texts in it, and screen cells.
#include "common/screen_text.h"

#include "common/terminal.h"

std::string WithoutEscapes(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    // ESC [ opens a CSI sequence, and its parameter bytes are skipped up to the final byte in
    // '@'..'~', which the loop's ++i also skips; "\x1b[1;31mHi" gives "Hi".
    if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
      i += 2;
      while (i < raw.size() && !(raw[i] >= '@' && raw[i] <= '~')) ++i;
      continue;
    }
    out += raw[i];
  }
  return out;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  // Searching again from at + 1 counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Cells(const Terminal& t, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c) out += t.cell(row, c).text;
  return out;
}
