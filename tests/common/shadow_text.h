// Text read back from the kit's shadow screen, for the tests of what the kit
// believes the caller's screen shows.  Header-only: it needs the kit alone.
#pragma once

#include <string>

#include "kit/shadow.h"

// `n` characters of row `row` of `s` from column `col` on (all 0-based), as
// the cells hold them (CP437 bytes).
inline std::string ShadowText(const ShadowScreen& s, int row, int col, int n) {
  std::string out;
  for (int c = col; c < col + n; ++c) out += static_cast<char>(s.cells[row][c].ch);
  return out;
}
