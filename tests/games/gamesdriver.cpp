// Test driver for the games of chance: sets up a caller (and the non-player
// file) on a temporary board and runs one game in a pty.
//
// gamesdriver DIR [--plain] [--npcs N] GAME
//   DIR holds PLAYER.DAT, NPC.DAT and the screen archives; GAME is keno,
//   poker or cockfight.  The exit hook writes the caller's record, as the
//   module's does, and adds a line "EXIT" to DIR/EXITS each time it runs.
//   After the game the driver prints DONE and ends through the kit's exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/driver_session.h"
#include "games/cockfight.h"
#include "games/keno.h"
#include "games/poker.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"

namespace {

char g_exits[160];

void ExitHook() {
  WritePlayerInfo(player, player.account, kPlayerFile);
  if (FILE* f = std::fopen(g_exits, "a")) {
    std::fputs("EXIT\n", f);
    std::fclose(f);
  }
}

int Usage() {
  std::fprintf(stderr, "usage: gamesdriver DIR [--plain] [--npcs N] keno|poker|cockfight\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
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
  } else {
    return Usage();
  }
  od_printf("DONE\n\r");
  od_exit(0, false);
}
