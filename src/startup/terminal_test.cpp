// The Ctrl-E answer-back test: terminals that answer ENQ would type into the
// menus, which are then slowed down for the rest of the visit.
#include "kit/od.h"
#include "startup/startup.h"
#include "ui/state.h"
#include "ui/menus.h"
#include "ui/screens.h"

void TerminalTest(bool visible) {
  if (visible) {
    od_printf("`cyan`Beginning test for correct Terminal Setup.  Please do NOT touch the keyboard.\n\r");
  }
  od_clear_keybuffer();
  const char enq = 5;
  od_disp(&enq, 1, true);
  od_kernel();  // the club must reach the terminal before the wait starts
  mswait(500);
  if (od_get_key(false) == 0) return;

  while (od_get_key(false) != 0) {
  }
  answered = 1;
  if (!visible) return;
  g_clr_scr();
  od_printf("\r\n`Bright red flashing`*** ATTENTION ***`Bright white`\r\n");
  od_printf("\r\nThe Realm of Qelvara uses Ctrl-E (ENQ) or the 'club' card symbol in ANSIs.");
  od_printf("\r\nYour terminal responded to this control character with an answerback string.");
  od_printf("\r\nYou will need to disable all Ctrl-E (ENQ) answerback strings (Including the");
  od_printf("\r\nCompuserve Quick B transfers) if you wish to play this game without any");
  od_printf("\r\nproblems.  Some problems you may encounter are scrolling menus, and");
  od_printf("\r\nother erratic behavior.");
  od_printf("\r\nThis program will attempt to slow up menus to account for");
  od_printf("\r\nyour terminal sending unwanted information.");
  od_printf("\r\n\r\n`green`Press any key to continue...");
  mswait(500);
  od_get_key(true);
}
