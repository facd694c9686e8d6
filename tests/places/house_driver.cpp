// Test driver for the boardinghouse: sets up a caller on a temporary board
// directory and runs the lobby in a pty, as the trail's E key does.
//
// house_driver DIR [--plain] [--seed N] [--account N] [--fairy] [--clean] [--actions]
//   DIR holds PLAYER.DAT, PLAYERS.INV, NPC.DAT and the module's data files; it
//   is the host and the module directory.  Prints OUTSIDE when the caller
//   leaves the house; E enters it again, any other key prints DONE and ends
//   through the kit's exit.  --actions lets every menu wait apply the actions
//   queued in DIR/ACTION.0 and run the death check, as a visit does.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "combat/death.h"
#include "common/driver_session.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/roster.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/boardinghouse.h"
#include "ui/menus.h"
#include "world/action_queue.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: house_driver DIR [--plain] [--seed N] [--account N] [--fairy] [--clean] [--actions]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const char* dir = argv[1];
  bool ansi = true;
  unsigned seed = 7;
  int16_t account = 2;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      ansi = false;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--account") == 0 && i + 1 < argc) {
      account = static_cast<int16_t>(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--fairy") == 0) {
      yolm.fairy = 1;
    } else if (std::strcmp(argv[i], "--clean") == 0) {
      yolm.clean_mode = 1;
    } else if (std::strcmp(argv[i], "--actions") == 0) {
      SetMenuHooks([] { ProcessIGMAction(0); }, Alive);
    } else {
      return Usage();
    }
  }
  PrepareDriverSession(dir, "house_driver", "HOUSE.LOG", ansi);
  od_init();
  EditSettings().polltime = 50;
  EditSettings().nodes = 4;
  vornas_srand(seed);
  GetPlayerInfo(player, account, kPlayerFile);
  yolm.account = account;
  GetPlayersList(1);
  // Outside the house, where the trail would be: E enters again.
  do {
    Boardinghouse();
    od_printf("\n\rOUTSIDE: E)nter again\n\r");
  } while (GetMenu() == 'E');
  od_printf("\n\rDONE\n\r");
  od_exit(0, false);
}
