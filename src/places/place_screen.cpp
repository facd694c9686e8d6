// The steps every scene of the trail and the trailer shares: screen and cursor,
// the graphics test, the key wait, the record write and one-line announcements.
#include "places/place_screen.h"

#include <cstdio>

#include "host/player_io.h"
#include "host/state.h"
#include "kit/od.h"
#include "ui/screens.h"
#include "world/announce.h"

void ShowPlace(const char* name) {
  g_clr_scr();
  g_send_file(name);
  if (od_control.user_ansi) od_set_cursor(1, 1);
}

bool PlaceGraphics() { return od_control.user_ansi || od_control.user_rip; }

void WaitKey() { od_get_key(true); }

bool SavePlayer() { return WritePlayerInfo(player, player.account, kPlayerFile); }

void AnnounceLine(const char* line) {
  char first[120] = {};
  char empty2[120] = {};
  char empty3[120] = {};
  snprintf(first, sizeof first, "%s", line);
  Announce(first, empty2, empty3, -5, 0);
}
