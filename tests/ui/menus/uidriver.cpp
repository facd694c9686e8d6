// Test and benchmark driver for the menus, prompts and character screens: sets
// up a caller on a temporary host directory and runs one routine in a pty.
//
// uidriver DIR [options] MODE [ARGS]
//   DIR holds PLAYER.DAT (and NPC.DAT); it is the host and the module directory.
//   options: --plain (no ANSI), --poll MS (polltime, default 50), --fairy
//   modes and the marker lines they print after the routine:
//     typeahead          waits for a first key, then GetMenu     KEY=<k>
//     menuloop           GetMenu over and over ('Q' ends it)      KEY=<k>
//     promptbox CHOICES  PromptBox                                RESULT=<k>
//     string LOWER       PromptString of at most 20 characters    TEXT=<typed>
//     pauses             Pause, pausebottom, BluePause            A, B, C after each
//     amount KIND        GetAmount                                AMOUNT=<n> GOLD=<g> GEMS=<m>
//     playersinfo        PlayersInfo(player)                      DONE
//     viewinfo ACCOUNT PAID FULL   ViewInfo of a PLAYER.DAT record DONE
//     list WHICH         ShowPlayersList                          DONE, OPPONENT=<name> NODE=<n>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/driver_session.h"
#include "host/player_io.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "world/amount.h"
#include "world/state.h"
#include "ui/info_screens.h"
#include "ui/menus.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: uidriver DIR [--plain] [--poll MS] [--fairy] MODE [ARGS]\n");
  return 2;
}

void SetUp(const char* dir, bool ansi) {
  PrepareDriverSession(dir, "uidriver", "UIDRIVER.LOG", ansi);
  od_init();
  GetPlayerInfo(player, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const char* dir = argv[1];
  bool ansi = true;
  int poll = 50;
  int i = 2;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      ansi = false;
    } else if (std::strcmp(argv[i], "--poll") == 0 && i + 1 < argc) {
      poll = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fairy") == 0) {
      yolm.fairy = 1;
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const char* mode = argv[i];
  char** args = argv + i + 1;
  const int nargs = argc - i - 1;

  SetUp(dir, ansi);
  EditSettings().polltime = static_cast<int16_t>(poll);

  if (std::strcmp(mode, "typeahead") == 0) {
    od_printf("WAITING\n\r");
    od_wait_input(-1);
    mswait(100);  // let the rest of what was typed arrive
    od_printf("MENU\n\r");
    od_printf("KEY=%c\n\r", GetMenu());
  } else if (std::strcmp(mode, "menuloop") == 0) {
    od_printf("MENU\n\r");
    for (;;) {
      char key = GetMenu();
      od_printf("KEY=%c\n\r", key);
      if (key == 'Q') break;
    }
  } else if (std::strcmp(mode, "promptbox") == 0 && nargs == 1) {
    char key = PromptBox("Will you `bright white`pay`cyan` her?", "[Y]es or [N]o", args[0], 0);
    od_printf("\n\rRESULT=%c\n\r", key);
  } else if (std::strcmp(mode, "string") == 0 && nargs == 1) {
    // A caller's text may hold '%': it is never a format.
    char typed[21] = {};
    PromptString("Are you 100%s sure? Name it:", typed, 20, ' ', 127, std::atoi(args[0]));
    od_printf("\n\rTEXT=%s\n\r", typed);
  } else if (std::strcmp(mode, "pauses") == 0) {
    Pause();
    od_printf("A");
    pausebottom();
    od_printf("B\n\r");
    BluePause();
    od_printf("C\n\r");
  } else if (std::strcmp(mode, "amount") == 0 && nargs == 1) {
    int32_t amount = GetAmount("How much will you give?", "Amount: ", static_cast<AmountKind>(std::atoi(args[0])));
    od_printf("\n\rAMOUNT=%ld GOLD=%ld GEMS=%d\n\r", static_cast<long>(amount),
              static_cast<long>(player.gold), player.gems);
  } else if (std::strcmp(mode, "playersinfo") == 0) {
    PlayersInfo(player);
    od_printf("DONE\n\r");
  } else if (std::strcmp(mode, "viewinfo") == 0 && nargs == 3) {
    PlayerRecord subject{};
    GetPlayerInfo(subject, static_cast<int16_t>(std::atoi(args[0])), 0);
    od_printf("REPORT FOLLOWS\n\r");
    ViewInfo(subject, static_cast<int32_t>(std::atol(args[1])), std::atoi(args[2]));
    od_printf("DONE\n\r");
  } else if (std::strcmp(mode, "list") == 0 && nargs == 1) {
    // The list must leave the current opponent alone.
    std::snprintf(opponent.name, sizeof opponent.name, "Keeper");
    opponent_node = 3;
    ShowPlayersList(std::atoi(args[0]));
    od_printf("DONE\n\rOPPONENT=%s NODE=%d\n\r", opponent.name, opponent_node);
  } else {
    return Usage();
  }
  od_exit(0, false);
}
