// The flower bed: Garmond guards it; the caller may fight him, bribe him, or
// grab a bunch and run from his rocks.
#include "places/flower_bed.h"

#include <cstdio>

#include "combat/death.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/gift.h"
#include "places/place_screen.h"
#include "host/random.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "world/action_queue.h"

namespace {

// Prints the place art, then the scene and the A/B/G/Y/R menu; GatherFlowers reads the key
// afterwards, so the letters printed here have to match the cases of its switch.
void ShowBed() {
  ShowPlace("VORN0003");
  od_printf("`dark green`You walk over to the beautiful patches of\n\r");
  od_printf("flowers that surround the outside of `bright red`V`red`orna's.\n\r");
  od_printf("`dark green`As you start to pick some of the flowers,\n\r");
  od_printf("you hear the booming voice of `bright white`Garmond`green`.\n\r");
  od_printf("`bright white`\"If you intend to steal these flowers, you\n\r");
  od_printf("will have to go through me first. I protect\n\r");
  od_printf("`bright white`everything on these premises including the\n\r");
  od_printf("flowers!\"\n\r");
  od_printf("`dark green`\n\rWhat do you want to do?\n\r\n\r");
  od_printf("`bright green`A`Dark green`)ttack\n\r");
  od_printf("`bright green`B`Dark green`)ribe\n\r");
  od_printf("`bright green`G`dark green`)rab some flowers and run\n\r");
  od_printf("`bright green`Y`Dark green`)our information\n\r");
  od_printf("\n\r`bright green`R`Dark green`)eturn to the trail\n\r");
}

// Returns true when the caller goes back to the trail.
bool Bribe() {
  ShowPlace("VORN0004");
  od_printf("\n\r`dark green`How many of your `bright green`%ld`dark green` coins do you use to bribe "
            "Garmond (0 Cancels)?`bright green` ",
            static_cast<long>(player.gold));
  // TakeGift has already taken the bribe out of player.gold, capped at what the caller holds. A
  // return of 0 means nothing was taken, so false keeps the caller at the flower bed and the menu
  // is drawn again.
  const int32_t bribe = TakeGift();
  if (bribe == 0) return false;
  // The bribe and what it buys are on disk before Garmond answers.
  const bool generous = GenerousGift(bribe);
  if (generous) AddInventory(0, 0, ITEM_FLOWERS, 0);
  // One save writes both the lost gold and any flowers, before either message is shown.
  SavePlayer();
  if (generous) {
    od_printf("`brite white`Garmond`dark green` smiles broadly as he takes the money\n\r");
    od_printf("from you and walks back to the porch.  You quickly\n\r");
    od_printf("`dark green`gather a handful of flowers and return to the\n\r");
    od_printf("`dark green`trail before he changes his mind.\n\r\n\r");
  } else {
    od_printf("`bright white`Garmond`dark green` knocks the money out of your hand and\n\r");
    od_printf("begins to draw his weapon.  `bright white`\"How dare you offer\n\r");
    od_printf("me such a bribe!  I should take your head as\n\r");
    od_printf("payment!\"`dark green`  You quickly decide not to mess with\n\r");
    od_printf("`bright whtie`Garmond`green` now, and hurry back to the trail leading\n\r");
    od_printf("to `bright red`V`dark red`orna's`green`.\n\r\n\r");
  }
  od_repeat(' ', 5);
  od_printf("`dark green`< `bright green`Press any key to continue`dark green` >");
  WaitKey();
  od_printf("\n\r");
  // Both outcomes end the visit, so true sends GatherFlowers back to the trail whether or not
  // flowers were earned.
  return true;
}

void Grab() {
  ShowPlace("VORN0005");
  od_printf("\n\r\n\r");
  // Drawn wide: a high level squared passes 16 bits.
  const int32_t a = l_rand(static_cast<int32_t>(player.level) * player.level + player.hit_points);
  // The caller escapes only when a beats b. a is drawn from level squared plus current hit points,
  // and b from max hit points. At level 10 with 50 of 100 hit points, a range of 150 meets a range
  // of 100, so higher levels get away more often.
  const int32_t b = l_rand(player.max_hit_points);
  char line[120];
  if (a > b) {
    od_printf("`Dark green`You quickly bend over, grab some flowers\n\r");
    od_printf("`Dark green`and run as fast as possible\n\r");
    od_printf("`Dark green`towards the trail.  All the while you hear\n\r");
    od_printf("`Dark green``bright white`Garmond`green` laughing hysterically\n\r");
    od_printf("`Dark green`as you run for your life.  Apparently he\n\r");
    od_printf("`Dark green`has no intention of chasing you.\n\r");
    od_printf("`Dark green`\n\r");
    AddInventory(0, 0, ITEM_FLOWERS, 0);
    // Both branches fill line, so the AnnounceLine below always has text.
    std::snprintf(line, sizeof line,
                  "`Bright Green`%s `Dark Green` successfully stole some flowers from `brite white`Garmond\n\r",
                  player.name);
  } else {
    // The loss is drawn from max hit points, not current ones, so it can be larger than what the
    // caller has left.
    const int16_t loss = g_rand(player.max_hit_points);
    od_printf("`Dark green`You quickly grab a handful of flowers, and\n\r");
    od_printf("`Dark green`try to run away. `bright white`Garmond`green` seems\n\r");
    od_printf("`Dark green`very upset with you.  He looks around \n\r");
    od_printf("`Dark green`frantically and finds several\n\r");
    od_printf("`Dark green`rocks to hurl at you.  Just as you think\n\r");
    od_printf("`Dark green`you are going to get away, one of\n\r");
    od_printf("`Dark green`the rocks makes a direct hit on your\n\r");
    od_printf("`Dark green`temple.  You are surprised at how much\n\r");
    od_printf("`Dark green`the blow effects you, as you begin to think\n\r");
    od_printf("`Dark green`this was a bad idea, `bright white`Garmond`green`\n\r");
    od_printf("`Dark green`hits you with another rock.  As you fade\n\r");
    od_printf("`Dark green`into blackness, you can hear his\n\r");
    od_printf("`Dark green`laugh echoing in the distance.   Several\n\r");
    od_printf("`Dark green`minutes later you awake to find\n\r");
    od_printf("`Dark green`yourself sore, dirty, but alive.  After\n\r");
    od_printf("`Dark green`wobbling to your feet you head to\n\r");
    od_printf("`Dark green`the trail and think a visit to `bright blue`Minerva`green`\n\r");
    od_printf("`Dark green`may be in order.\n\r");
    od_printf("`Dark green`\n\r");
    // The subtraction is done in 32 bits and floored at 1, so the rocks never kill. With 30 hit
    // points and a loss of 80, the caller is left with 1.
    const int32_t left = static_cast<int32_t>(player.hit_points) - loss;
    player.hit_points = static_cast<int16_t>(left < 1 ? 1 : left);
    std::snprintf(line, sizeof line,
                  "`Bright Green`%s `Dark Green` was caught stealing flowers outside of `bright red`V`red`orna's\n\r",
                  player.name);
  }
  // Saving comes before the announcement and the pause, so the flowers or the lost hit points are
  // already on disk when the other callers hear of it.
  SavePlayer();
  AnnounceLine(line);
  Pause();
}

}  // namespace

// Each pass calls ProcessIGMAction and Alive before the menu is drawn again, and that includes the
// pass after a fight or a refused bribe.
void GatherFlowers() {
  for (;;) {
    ProcessIGMAction();
    Alive();
    ShowBed();
    switch (GetMenu()) {
      case 'A':
        // The fight run inside Garmond's scene does not write the caller's record, so its outcome
        // is saved here once the scene returns.
        Garmond();
        SavePlayer();
        break;
      case 'B':
        // A cancelled bribe (0 coins) stays in the loop; any bribe actually paid ends the visit.
        if (Bribe()) return;
        break;
      case 'G':
        // Grabbing always ends the visit, whether the caller escapes or is hit.
        Grab();
        return;
      case 'Y':
        PlayersInfo(player);
        break;
      case 'R':
      // Enter acts like R and goes back to the trail.
      case '\r':
        return;
      default:
        break;
    }
  }
}
