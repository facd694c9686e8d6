// Keno's pay table, card layout, draw and match count.
#include "games/keno_rules.h"

#include <cassert>

#include "host/random.h"

namespace {
// Indexed by the number of matches, 0 to 8; under three matches pays nothing, so a stake of 10
// with 5 matches wins 10 × 9 = 90.
constexpr int32_t kFactors[kKenoPicks + 1] = {0, 0, 0, 1, 3, 9, 100, 1480, 18000};
}

int32_t KenoFactor(int matches) {
  assert(matches >= 0 && matches <= kKenoPicks);
  return kFactors[matches];
}

int64_t KenoWin(int32_t stake, int matches) {
  // The stake is widened before the multiply because 18000 times a large 32-bit stake does not fit
  // in 32 bits.
  return static_cast<int64_t>(stake) * KenoFactor(matches);
}

// Fourteen numbers to a row, rows two apart from row 6 and cells five columns apart from column 6;
// for example, 15 lands at row 8, column 6.
void KenoCell(int n, int* row, int* col) {
  assert(n >= 1 && n <= kKenoNumbers);
  *row = 6 + 2 * ((n - 1) / 14);
  *col = 6 + 5 * ((n - 1) % 14);
}

void KenoDraw(int16_t drawn[kKenoDraws]) {
  // Slot 0 is unused so a number indexes its own slot; each drawn number leaves the pool, so the
  // loop retries until the twenty are all different.
  bool in_pool[kKenoNumbers + 1];
  for (bool& slot : in_pool) slot = true;
  for (int k = 0; k < kKenoDraws; ++k) {
    int16_t number;
    do {
      number = static_cast<int16_t>(g_rand(kKenoNumbers - 1) + 1);
    } while (!in_pool[number]);
    in_pool[number] = false;
    drawn[k] = number;
  }
}

bool KenoPicked(const int16_t picks[kKenoPicks], int16_t number) {
  for (int i = 0; i < kKenoPicks; ++i) {
    if (picks[i] == number) return true;
  }
  return false;
}

int KenoMatches(const int16_t picks[kKenoPicks], const int16_t* drawn, int count) {
  int matches = 0;
  for (int k = 0; k < count; ++k) {
    if (KenoPicked(picks, drawn[k])) ++matches;
  }
  return matches;
}
