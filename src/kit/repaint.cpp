// Repainting from saved cells: cursor positioning, runs of cells with the
// fewest attribute switches, and putting a saved cursor back.
#include "kit/repaint.h"

#include <cstdio>

#include "kit/output.h"

namespace {
bool kit_shadow_pen_is(unsigned char attr) { return shadow_pen_is(kit_shadow(), attr); }
}  // namespace

bool kit_is_control_byte(unsigned char b) { return b == 0x00 || (b >= 0x07 && b <= 0x0D) || b == 0x1B; }

void repaint_goto(int row, int col) {
  if (row < 0) row = 0;
  if (row >= SHADOW_ROWS) row = SHADOW_ROWS - 1;
  if (col < 0) col = 0;
  if (col >= SHADOW_COLS) col = SHADOW_COLS - 1;
  char seq[16];
  int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row + 1, col + 1);
  kit_send(seq, static_cast<size_t>(n));
}

void repaint_cells(int row, int col, const ShadowCell* cells, int n) {
  if (col < 0 || col + n > SHADOW_COLS || row < 0 || row >= SHADOW_ROWS || n <= 0) return;
  const bool corner = row == SHADOW_ROWS - 1 && col + n == SHADOW_COLS;
  const int plain = corner ? n - 1 : n;
  if (plain > 0) {
    repaint_goto(row, col);
    char run[SHADOW_COLS];
    int len = 0;
    for (int i = 0; i < plain; ++i) {
      if (!kit_shadow_pen_is(cells[i].attr)) {
        // The cells queued so far keep the attribute in force: send them first.
        kit_send(run, static_cast<size_t>(len));
        len = 0;
        kit_set_attr(cells[i].attr);
      }
      run[len++] = kit_is_control_byte(cells[i].ch) ? ' ' : static_cast<char>(cells[i].ch);
    }
    kit_send(run, static_cast<size_t>(len));
  }
  if (corner) repaint_bottom_right(cells[n - 1]);
}

void repaint_bottom_right(ShadowCell cell) {
  constexpr int kRow = SHADOW_ROWS - 1, kCol = SHADOW_COLS - 1;
  if (repaint_is_blank(cell)) {
    repaint_goto(kRow, kCol);
    kit_set_attr(cell.attr);
    kit_send("\x1b[K");
    return;
  }
  const ShadowCell left = kit_shadow().cells[kRow][kCol - 1];
  repaint_goto(kRow, kCol - 1);
  kit_set_attr(cell.attr);
  kit_send(reinterpret_cast<const char*>(&cell.ch), 1);
  repaint_goto(kRow, kCol - 1);
  kit_send("\x1b[@");  // the cell moves into the corner
  kit_set_attr(left.attr);
  const char ch = kit_is_control_byte(left.ch) ? ' ' : static_cast<char>(left.ch);
  kit_send(&ch, 1);
}

// A pending wrap on the bottom row is not rebuilt: that would write the
// bottom-right cell.
void repaint_cursor(int row, int col, bool wrap_pending, unsigned char attr) {
  if (wrap_pending && col == SHADOW_COLS - 1 && row >= 0 && row < SHADOW_ROWS - 1) {
    ShadowCell last = kit_shadow().cells[row][col];
    repaint_cells(row, col, &last, 1);
  } else {
    repaint_goto(row, col);
  }
  kit_set_attr(attr);
}
