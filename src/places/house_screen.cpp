// How every room of the boardinghouse opens (see house_screen.h).
#include "places/house_screen.h"

#include "kit/od.h"
#include "ui/screens.h"

void ShowHouseScreen(const char* name, int row) {
  g_clr_scr();
  g_send_file(name);
  if (od_control.user_ansi) od_set_cursor(row, 1);
}
