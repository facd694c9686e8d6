// The cockfights' animation: life bars, hit lines and blood marks for a
// fight whose every turn was drawn before it is shown.
#include "games/cock_fight.h"

#include "games/game_io.h"
#include "host/random.h"
#include "kit/od.h"
#include "ui/menus.h"

namespace {

void BloodMark() {
  const int row = g_rand(9) + 14;
  const int col = g_rand(74) + 1;
  od_set_cursor(row, col);
  od_printf("`bright red`%c", 176 + g_rand(2));
}

// Shows a hit: the life bar loses a cell (on `bar_row`), or a line without graphics.
void ShowHit(CockNames names, const CockBout& bout, int hit, int bar_row) {
  const bool a_hit = hit == 1;
  const int hits = a_hit ? bout.hits_a : bout.hits_b;
  if (GameGraphics()) {
    od_set_cursor(bar_row, hits / 2 + (a_hit ? 41 : 59));
    od_printf("`bright red` ");
  } else {
    od_printf("`bright red`%s`red` was hit: `bright red`%d`red` hits left\n\r",
              names[a_hit ? bout.a : bout.b], hits);
  }
}

}  // namespace

void AnimateFight(CockNames names, const CockFightDraw& draw, int bar_row, bool blood) {
  CockBout bout;
  bout.a = draw.a;
  bout.b = draw.b;
  for (const int8_t hit : draw.turns) {
    if (hit == 1) --bout.hits_a;
    if (hit == 2) --bout.hits_b;
    if (hit != 0) {
      ShowHit(names, bout, hit, bar_row);
      if (blood) {
        for (int marks = g_rand(3); marks > 0; --marks) BloodMark();
      }
    }
    if (blood) {
      for (int marks = g_rand(2); marks > 0; --marks) {
        BloodMark();
        mswait(g_rand(50));
      }
      mswait(g_rand(250));
    } else {
      mswait(g_rand(300));
    }
  }
}

