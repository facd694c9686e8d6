// Test and benchmark driver for the shared world: a caller of this module on
// one node of a board in DIR, running one routine of the world in a pty.
//
// worlddriver DIR NODE ACCOUNT [--plain] [--poll MS] [--nodes N] [--hp HP] MODE [ARGS]
//   DIR holds PLAYER.DAT (and NPC.DAT); it is the host and the module directory.
//   The caller's presence file is written (and held) as a visit writes it.
//   modes and the marker lines they print:
//     menu               GetMenu until Q                    READY, KEY=<k>, GOLD=<g> HP=<h>
//     telegram           SendTelegram                       DONE
//     checkinput TEXT ONLINE INCHAT                         RESULT=<r> OPPONENT=<name> NODE=<n>
//     list               ListOnLine                         DONE
//     handle TEXT        CheckHandle                        RESULT=<r>
//     chatlines          GetChatLines into three lines      LINE1=... LINE2=... LINE3=...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/driver_session.h"
#include "host/player_io.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/gypsy.h"
#include "ui/menus.h"
#include "world/action_queue.h"
#include "world/presence.h"
#include "world/presence_file.h"
#include "world/queue_watch.h"
#include "world/state.h"
#include "world/telegram.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: worlddriver DIR NODE ACCOUNT [--plain] [--poll MS] [--nodes N] [--hp HP] "
               "MODE [ARGS]\n");
  return 2;
}

void Exit() {
  ReleasePresenceFile();
  od_exit(0, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  const char* dir = argv[1];
  const int node_number = std::atoi(argv[2]);
  const int account = std::atoi(argv[3]);
  bool ansi = true;
  int poll = 50, total_nodes = 4, hp = -1;
  int i = 4;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      ansi = false;
    } else if (std::strcmp(argv[i], "--poll") == 0 && i + 1 < argc) {
      poll = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc) {
      total_nodes = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--hp") == 0 && i + 1 < argc) {
      hp = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const char* mode = argv[i];
  char** args = argv + i + 1;
  const int nargs = argc - i - 1;

  char log[16];
  std::snprintf(log, sizeof log, "VOR%03d.LOG", node_number);
  PrepareDriverSession(dir, "worlddriver", log, ansi);
  od_control.od_node = node_number;
  od_control.od_before_exit = ReleasePresenceFile;
  EditSettings().nodes = static_cast<int16_t>(total_nodes);
  EditSettings().polltime = static_cast<int16_t>(poll);
  od_init();
  if (GetPlayerInfo(player, static_cast<int16_t>(account), 0) != 0) return 3;
  if (hp >= 0) player.hit_points = static_cast<int16_t>(hp);

  char presence[200];
  std::snprintf(presence, sizeof presence, "%sKWO_IGMS.%d", doorpath, node_number);
  if (WritePresenceFile(presence, player.name, PROGRAM_NAME, player.account) != 0) return 4;
  SetMenuHooks([] { ProcessIGMAction(0); }, nullptr);
  SetQuickHealHook(QuickHeal);
  SetMenuQueueWatch(StartActionQueueWatch());

  if (std::strcmp(mode, "menu") == 0) {
    od_printf("READY\n\r");
    for (;;) {
      char key = GetMenu();
      od_printf("KEY=%c\n\r", key);
      if (key == 'Q') break;
    }
    od_printf("GOLD=%ld HP=%d\n\r", static_cast<long>(player.gold), player.hit_points);
  } else if (std::strcmp(mode, "telegram") == 0) {
    SendTelegram();
    od_printf("DONE\n\r");
  } else if (std::strcmp(mode, "checkinput") == 0 && nargs == 3) {
    int r = CheckInput(args[0], static_cast<int16_t>(std::atoi(args[1])),
                       static_cast<int16_t>(std::atoi(args[2])));
    od_printf("RESULT=%d OPPONENT=%s NODE=%d\n\r", r, r == 0 ? opponent.name : "-", opponent_node);
  } else if (std::strcmp(mode, "list") == 0) {
    ListOnLine();
    od_printf("DONE\n\r");
  } else if (std::strcmp(mode, "handle") == 0 && nargs == 1) {
    od_printf("RESULT=%d\n\r", CheckHandle(args[0]));
  } else if (std::strcmp(mode, "chatlines") == 0) {
    char l1[120], l2[120], l3[120];
    GetChatLines(l1, l2, l3, 0, player.name, "Chat");
    // The lines as stored, colour names and all, between markers.
    for (const char* l : {l1, l2, l3}) {
      std::string shown;
      for (const char* p = l; *p; ++p) shown += (*p == '`') ? '~' : (*p == '\n' ? '|' : (*p == '\r' ? '<' : *p));
      od_disp_str("LINE=[");
      od_disp_str(shown.c_str());
      od_disp_str("]\n\r");
    }
  } else {
    return Usage();
  }
  od_printf("END\n\r");
  Exit();
}
