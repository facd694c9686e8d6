// The module information screen shown at the start of a host-form visit: the
// module's name, its maker's notice and the credits.
#include "kit/od.h"
#include "startup/startup.h"
#include "host/state.h"
#include "ui/screens.h"

namespace {

// Puts the cursor to column 7 of `row` when the lines are placed in the box.
void At(bool placed, int row) {
  if (placed) od_set_cursor(row, 7);
}

}  // namespace

void Information() {
  g_clr_scr();
  od_printf("`bright green`");
  bool placed = od_control.user_ansi || od_control.user_rip;
  if (placed) od_draw_box(5, 1, 75, 13);
  At(placed, 2);
  od_printf("`bright white`%s TM\n\r", PROGRAM_NAME);
  if (!placed) od_printf("\n\r");
  At(placed, 4);
  od_printf("`green`An add-on for the Realm of Qelvara, entered from your host game.\n\r");
  At(placed, 5);
  od_printf("`green`(c) The makers of the Qelvara modules.  All rights reserved.\n\r");
  At(placed, 6);
  od_printf("`green`Sysops may run it on their boards free of charge; it may not be\n\r");
  At(placed, 7);
  od_printf("`green`sold, or changed, without the makers' written permission.\n\r");
  if (!placed) od_printf("\n\r");  // row 8 stays empty
  At(placed, 9);
  od_printf("`dark green`Story, people and games of the boardinghouse: the Qelvara team.\n\r");
  At(placed, 10);
  od_printf("`dark green`Native Linux edition, with its own door kit.\n\r");
  if (!placed) od_printf("\n\r");
  At(placed, 12);
  od_printf("`green`Thank you to all the beta testers, users and friends.\n\r");
  if (placed) {
    od_set_cursor(15, 1);
  } else {
    od_printf("\n\r\n\r");
  }
}
