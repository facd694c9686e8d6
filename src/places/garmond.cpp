// Garmond, the bouncer who guards the flower bed: the scene where the caller
// faces his hidden sword, and the fight against him that other scenes start.
#include <cstring>

#include "combat/fight.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/flower_bed.h"
#include "places/place_screen.h"
#include "host/random.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// The laughs RunAway prints at random places on the screen.
constexpr const char* kLaughs[6] = {"Ha Haa", "He Ha", "Hauh Huh", "Haa Ha haa...", "Ho Ha", "Ahh ha haa"};

// After one refused bribe, bribe_tried hides the G line. The key still reaches RefuseBribe in
// Garmond, because that switch does not check the flag.
void ShowGarmond(bool bribe_tried) {
  ShowPlace("VORN0018");
  od_printf("`dark green`You walk over to `bright white`Garmond`green` feeling confident that you can slaughter the \n\r");
  od_printf("`dark green`unarmed protector.  However, you notice that he indeed has a sword,\n\r");
  od_printf("`dark green`it was just hidden in the flowers.  Apparently many people try to steal\n\r");
  od_printf("`bright red`V`red`orna's`green` flowers, but why?  What do you do now? \n\r\n\r");
  od_printf("`bright green`A`dark green`)ttack him anyway\n\r");
  if (!bribe_tried) od_printf("`bright green`G`dark green`)ive him a bribe to let you live\n\r");
  od_printf("`bright green`V`dark green`)iew your stats\n\r");
  od_printf("`bright green`R`dark green`)un and pray he doesn't catch you\n\r");
}

// Two layouts: a window over rows 21 to 23 with a key wait for graphics callers, or plain lines
// followed by Pause for the others. In both, he takes no gold and the caller's record is left
// untouched.
void RefuseBribe() {
  if (PlaceGraphics()) {
    void* window = od_window_create(5, 20, 75, 23, "Now you've ticked him off!", D_GREEN, L_GREEN, D_BLACK, 0);
    od_set_attrib(D_GREEN);
    od_set_cursor(21, 7);
    od_printf("`Bright white`\"I wouldn't take your gold now, even if I felt you could kill me!\"\n\r");
    od_set_cursor(22, 7);
    od_printf("`Dark Green`He strikes at you with his sword, and barely misses.\n\r");
    od_set_cursor(23, 26);
    od_printf("`Green`< `bright Green`Press any key to continue`Green` >");
    WaitKey();
    od_window_remove(window);
  } else {
    od_printf("\n\r\n\r`Bright white`\"I wouldn't take your gold now, even if I felt you could kill me!\"\n\r");
    od_printf("`Dark Green`He strikes at you with his sword, and barely misses.\n\r");
    Pause();
  }
}

// Runs from him; he laughs all over the screen until a key is pressed.
void RunAway() {
  g_clr_scr();
  // Graphics mode is decided once, so the window is created and removed on the same branch.
  const bool graphics = PlaceGraphics();
  void* window = nullptr;
  if (graphics) {
    window = od_window_create(5, 20, 75, 22, "Now you've ticked him off!", D_GREEN, L_GREEN, D_BLACK, 0);
    od_set_attrib(D_GREEN);
    od_set_cursor(21, 6);
    od_printf("`green`As you run for your life you can hear `bright white`Garmond`green` laughing like a madman.\n\r");
    od_set_cursor(22, 26);
    od_printf("`green`< `bright green`Press any key to continue`green` >");
  } else {
    od_printf("`green`As you run for your life you can hear `bright white`Garmond`green` laughing like a madman.\n\r");
    Pause();
  }
  // The loop polls without blocking. Every half second in graphics mode it prints a laugh at a
  // random row and column, each offset by one so it never lands on 0. In plain mode it only waits
  // for the key.
  while (od_get_key(false) == 0) {
    if (graphics) {
      const int row = g_rand(18) + 1;
      const int col = g_rand(74) + 1;
      od_set_cursor(row, col);
      od_printf("`Bright white`%s", kLaughs[g_rand(5)]);
    }
    mswait(500);
  }
  // The window exists only in graphics mode.
  if (window != nullptr) od_window_remove(window);
}

}  // namespace

void Garmond() {
  bool bribe_tried = false;
  for (;;) {
    ShowGarmond(bribe_tried);
    switch (GetMenu()) {
      case 'A':
        // The fight gets a first-strike range of 5, and its result is ignored here. GatherFlowers
        // saves the caller's record when the scene returns.
        FightGarmond(5);
        return;
      case 'G':
        RefuseBribe();
        // Setting the flag after the refusal means the next redraw leaves the G line out.
        bribe_tried = true;
        break;
      case 'V':
        PlayersInfo(player);
        break;
      case 'R':
        RunAway();
        return;
      // Enter leaves the scene without the running-away display.
      case '\r':
        return;
      default:
        break;
    }
  }
}

int16_t FightGarmond(int16_t first_strike) {
  // Garmond starts as a copy of the caller's own record, so every field not overwritten below
  // mirrors the caller.
  GetPlayerInfo(opponent, player.account, kPlayerFile);
  std::strcpy(opponent.raw_name, "Garmond");
  std::strcpy(opponent.name, "Garmond");
  // The stats are summed in 64 bits and saturated to 16. A caller with 31000 hit points gives
  // Garmond a clamped value rather than a wrapped negative one.
  opponent.hit_points = Sat16(static_cast<int64_t>(player.hit_points) + 2500);
  opponent.max_hit_points = opponent.hit_points;
  opponent.defense = Sat16(static_cast<int64_t>(player.defense) + 2500);
  opponent.strength = Sat16(static_cast<int64_t>(player.strength) + 2000);
  // His gems, gold and experience are drawn fresh for each fight. Gold and experience are each the
  // sum of two draws.
  opponent.gems = g_rand(30);
  opponent.gold = l_rand(3000000) + l_rand(3000000);
  opponent.experience = l_rand(1000000) + l_rand(1000000);
  std::strcpy(opponent.weapon_name, "Sword of the Isles");
  // Made up for this fight: nothing may be written back, least of all into
  // the caller's own slot, from which this copy was read.
  opponent.account = -1;
  ForgetOpponentSlot();
  // The fight's result is returned as AttackOpponent gives it: 1 Garmond killed, 0 the caller
  // died, -1 the caller ran.
  return AttackOpponent(first_strike, KIND_OPPONENT);
}
