// Test driver for the games of chance: sets up a caller (and the non-player
// file) on a temporary board and runs one game in a pty.
//
// gamesdriver DIR [--plain] [--npcs N] [--no-waits] GAME
//   DIR holds PLAYER.DAT, NPC.DAT and the screen archives; GAME is keno,
//   poker, cockfight or chuck.  The exit hook writes the caller's record, as
//   the module's does, and adds a line "EXIT" to DIR/EXITS each time it runs.
//   After the game the driver prints DONE and ends through the kit's exit.
//   --no-waits (anywhere after DIR) makes the module's millisecond wait
//   return at once, for the crash sweeps that play the same game many times.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/driver_session.h"
#include "games/chuck_a_luck.h"
#include "games/cockfight.h"
#include "games/keno.h"
#include "games/poker.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "ui/menus.h"

namespace {

char g_exits[160];
bool g_no_waits = false;

void ExitHook() {
  WritePlayerInfo(player, player.account, kPlayerFile);
  if (FILE* f = std::fopen(g_exits, "a")) {
    std::fputs("EXIT\n", f);
    std::fclose(f);
  }
}

int Usage() {
  std::fprintf(stderr, "usage: gamesdriver DIR [--plain] [--npcs N] [--no-waits] keno|poker|cockfight|chuck\n");
  return 2;
}

}  // namespace

// The driver's own millisecond wait in place of the module's: it lets the kit
// look at the session as the module's does, then sleeps `ms` milliseconds,
// or not at all with --no-waits.
void mswait(int ms) {
  if (od_control.od_initialized) od_kernel();
  if (g_no_waits || ms <= 0) return;
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0) {
    if (od_control.od_initialized) od_kernel();
  }
}

int main(int argc, char** argv) {
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--no-waits") != 0) continue;
    g_no_waits = true;
    for (int m = k; m + 1 < argc; ++m) argv[m] = argv[m + 1];
    --argc;
    --k;
  }
  if (argc < 3) return Usage();
  const char* dir = argv[1];
  bool ansi = true;
  int npcs = 0;
  int i = 2;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      ansi = false;
    } else if (std::strcmp(argv[i], "--npcs") == 0 && i + 1 < argc) {
      npcs = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const char* game = argv[i];

  PrepareDriverSession(dir, "gamesdriver", "GAMES.LOG", ansi);
  std::snprintf(executable, sizeof executable, "VORNAS");  // names the screen archives
  std::snprintf(g_exits, sizeof g_exits, "%s/EXITS", dir);
  od_control.od_before_exit = ExitHook;
  od_init();
  EditSettings().polltime = 50;
  EditSettings().total_npcs = static_cast<uint8_t>(npcs);
  seed_random();
  if (GetPlayerInfo(player, 0, kPlayerFile) != 0) return 3;

  if (std::strcmp(game, "keno") == 0) {
    Keno();
  } else if (std::strcmp(game, "poker") == 0) {
    poker();
  } else if (std::strcmp(game, "cockfight") == 0) {
    CockFight();
  } else if (std::strcmp(game, "chuck") == 0) {
    ChuckALuck();
  } else {
    return Usage();
  }
  od_printf("DONE\n\r");
  od_exit(0, false);
}
