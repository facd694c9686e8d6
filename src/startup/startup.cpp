// The start-up steps of a visit: InitYolm, which prepares the kit, loads the
// caller and announces him.
#include "startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "combat/death.h"
#include "combat/state.h"
#include "host/player_io.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/gypsy.h"
#include "startup/host_link.h"
#include "host/random.h"
#include "startup/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "ui/state.h"
#include "world/action_queue.h"
#include "world/chat_action.h"
#include "world/queue_watch.h"

namespace {

// The kit calls this when it read no caller data; the host link files are the
// module's drop file, read once.
void ReadLinkFilesOnce() {
  if (!read_yolm) yolminfo();
}

// The other nodes look for callers on nodes 1 to Nodes only: a caller on a
// higher node plays, but nobody sees him.  Worth a line for the sysop.
void WarnOfNodeAboveNodes() {
  int number = std::atoi(node);
  if (settings.nodes <= 0 || number <= settings.nodes) return;
  char line[160];
  std::snprintf(line, sizeof line,
                "WARNING: node %d is above Nodes %d in QELVARA.CFG; callers on other nodes "
                "won't see this one (raise Nodes)",
                number, settings.nodes);
  od_log_write(line);
}

}  // namespace

void InitYolm(int show_info) {
  answered = 0;
  EditSettings().time_op = 0;
  std::memset(spell, 0, sizeof spell);
  EditSettings().polltime = 50;

  od_control.od_config_function = MyConfig;
  od_control.od_no_file_func = ReadLinkFilesOnce;
  od_control.od_before_exit = BeforeExitFunction;
  od_control.od_disable_dropfile = true;
  SetMenuHooks([] { ProcessIGMAction(0); }, Alive);

  EditSettings().total_npcs = 10;
  list = nullptr;
  max_resurrections = 3;
  exit_on_death = 1;
  seed_random();
  read_yolm = 0;

  yolminfo();
  od_init();
  SetQuickHealHook(QuickHeal);  // the low hit points question offers it
  SetMenuQueueWatch(StartActionQueueWatch());      // other nodes' actions wake the menus at once

  std::snprintf(od_control.od_help_text2, sizeof od_control.od_help_text2, "%s",
                "Vorna's Boardinghouse v2.00   [F1]=User Info [F10]=Disable Status Line");
  od_control.od_colour_char = false;
  od_control.od_page_pausing = false;
  if (!read_yolm) yolminfo();
  WarnOfNodeAboveNodes();

  // Single lines top and left, double lines right and bottom.
  static const unsigned char kBox[8] = {0xDA, 0xC4, 0xB7, 0xB3, 0xD4, 0xBC, 0xCD, 0xBA};
  std::memcpy(od_control.od_box_chars, kBox, sizeof kBox);

  g_clr_scr();
  od_printf("`bright green`");
  if (show_info) {
    Information();
    mswait(500);
  } else {
    TerminalTest(false);
  }

  ChatAction(player.name, "LOGONNOW!", -5, 0, 0);  // the arrival, to every node

  if (player.counters_day != player.last_day_on) RestartDailyCounters(player);

  if (!fireside) WritePlayerInfo(player, player.account, kPlayerFile);
}
