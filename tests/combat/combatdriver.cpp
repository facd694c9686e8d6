// Test driver for fights, spells, the pack and the death check: sets up a
// caller on a temporary directory and runs one routine in a pty.
//
// combatdriver DIR [options] MODE [ARGS]
//   DIR holds PLAYER.DAT (record 0 the caller, record 1 an opponent) and the
//   item files; it is the host and the module directory.
//   options: --plain (no ANSI), --fairy, --seed N, --item SLOT:ITEM:USES (into
//   the caller's pack after loading; the pack is not in PLAYER.DAT),
//   --resurrections N (used today), --nodes N (the board's nodes; this is node 1),
//   --cry TEXT (the opponent's death and victory cries)
//   modes, and the marker line each prints at its end:
//     fight FIRST KIND [loaded]  AttackOpponent against record 1 (kind 0/-7)
//                                or the default monster (kind 1)
//                                RESULT=<r> HP=<hp> GOLD=<g> EXP=<e> GEMS=<m> ENEMY=<hp>
//     cast                       CastSpell          HP= DEF= STR= SPELL=<6 words> SLOTS=<id:uses,...>
//     pack                       DropInventory      SLOTS=...
//     alive                      Alive              ALIVE HP= GOLD= BANK= GEMS= RES= FAIRY=
//   A visit that ends inside (death) writes the caller to PLAYER.DAT and prints
//   EXITED RES=<resurrections used> from the before-exit hook.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "combat/death.h"
#include "combat/fight.h"
#include "combat/monster.h"
#include "combat/spells.h"
#include "host/player_io.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "ui/menus.h"
#include "world/action_queue.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "common/driver_session.h"
#include "host/settings.h"
#include "world/state.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: combatdriver DIR [--plain] [--fairy] [--seed N] MODE [ARGS]\n");
  return 2;
}

std::string Slots() {
  std::string out;
  for (int i = 0; i < INVENTORY_SLOTS; ++i) {
    if (player.item_ids[i] == 0) continue;
    char piece[32];
    std::snprintf(piece, sizeof piece, "%s%d:%d", out.empty() ? "" : ",", player.item_ids[i],
                  player.item_counts[i]);
    out += piece;
  }
  return out;
}

void BeforeExit() {
  WritePlayerInfo(player, player.account, 0);
  od_printf("\n\rEXITED RES=%d\n\r", player.resurrections_today);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const char* dir = argv[1];
  bool ansi = true;
  unsigned seed = 1;
  std::vector<std::string> items;
  int resurrections = 0;
  int nodes = 0;
  const char* cry = "";
  int i = 2;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      ansi = false;
    } else if (std::strcmp(argv[i], "--fairy") == 0) {
      yolm.fairy = 1;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atol(argv[++i]));
    } else if (std::strcmp(argv[i], "--cry") == 0 && i + 1 < argc) {
      cry = argv[++i];
    } else if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc) {
      nodes = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--resurrections") == 0 && i + 1 < argc) {
      resurrections = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--item") == 0 && i + 1 < argc) {
      items.push_back(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const char* mode = argv[i];
  char** args = argv + i + 1;
  const int nargs = argc - i - 1;

  PrepareDriverSession(dir, "combatdriver", "DRIVER.LOG", ansi);
  std::snprintf(executable, sizeof executable, "VORNAS");  // the screen archives' names
  od_control.od_before_exit = BeforeExit;
  od_init();
  SetMenuHooks([] { ProcessIGMAction(0); }, Alive);
  GetPlayerInfo(player, 0, 0);
  player.resurrections_today = static_cast<int16_t>(resurrections);
  for (const std::string& item : items) {
    int slot = 0, id = 0, uses = 0;
    if (std::sscanf(item.c_str(), "%d:%d:%d", &slot, &id, &uses) == 3 && slot >= 0 && slot < 20) {
      player.item_ids[slot] = static_cast<int16_t>(id);
      player.item_counts[slot] = static_cast<int16_t>(uses);
    }
  }
  EditSettings().polltime = 0;
  EditSettings().nodes = static_cast<int16_t>(nodes);
  od_control.od_node = 1;
  max_resurrections = 3;
  exit_on_death = 1;
  vornas_srand(seed);

  if (std::strcmp(mode, "fight") == 0 && nargs >= 2) {
    const int16_t kind = static_cast<int16_t>(std::atoi(args[1]));
    if (kind == KIND_MONSTER) {
      DefaultMonster(1);
    } else if (nargs >= 3 && std::strcmp(args[2], "loaded") == 0) {
      LoadOpponent(1, 0);
    } else {
      GetPlayerInfo(opponent, 1, 0);
      ForgetOpponentSlot();
    }
    std::snprintf(opponent.death_cry, sizeof opponent.death_cry, "%s", cry);
    std::snprintf(opponent.victory_cry, sizeof opponent.victory_cry, "%s", cry);
    const int16_t result = AttackOpponent(static_cast<int16_t>(std::atoi(args[0])), kind);
    od_printf("\n\rRESULT=%d HP=%d GOLD=%ld EXP=%ld GEMS=%d ENEMY=%d\n\r", result,
              player.hit_points, static_cast<long>(player.gold),
              static_cast<long>(player.experience), player.gems,
              kind == KIND_MONSTER ? monster.hit_points : opponent.hit_points);
  } else if (std::strcmp(mode, "cast") == 0) {
    CastSpell();
    od_printf("\n\rHP=%d DEF=%d STR=%d SPELL=%d,%d,%d,%d,%d,%d SLOTS=%s\n\r", player.hit_points,
              player.defense, player.strength, spell[0], spell[1], spell[2], spell[3], spell[4],
              spell[5], Slots().c_str());
  } else if (std::strcmp(mode, "pack") == 0) {
    DropInventory(0, 0, 0);
    od_printf("\n\rHP=%d SLOTS=%s\n\r", player.hit_points, Slots().c_str());
  } else if (std::strcmp(mode, "alive") == 0) {
    Alive();
    od_printf("\n\rALIVE HP=%d GOLD=%ld BANK=%ld GEMS=%d RES=%d FAIRY=%d\n\r", player.hit_points,
              static_cast<long>(player.gold), static_cast<long>(player.bank), player.gems,
              player.resurrections_today, yolm.fairy);
  } else {
    return Usage();
  }
  od_control.od_before_exit = nullptr;
  od_exit(0, false);
}
