// Minerva's trailer: her menu, the chance to rob her, the crystal ball and
// what she tells the caller about himself for gold.
#include <cstdio>

#include "combat/death.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/demons.h"
#include "places/gypsy.h"
#include "places/gypsy_services.h"
#include "places/trailer.h"
#include "places/place_screen.h"
#include "places/typed_amount.h"
#include "games/chuck_a_luck.h"
#include "host/random.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/gypsy_ledger.h"
#include "world/presence.h"

namespace {

// Drawn on each pass of VisitGypsy's loop, so ProcessIGMAction and Alive run before every trailer
// menu.
void ShowTrailer() {
  g_clr_scr();
  ProcessIGMAction();
  Alive();
  g_send_file("VORN0007");
  if (od_control.user_ansi) od_set_cursor(1, 1);
  od_printf("`dark green`You walk to the trailer halfway between\n\r");
  od_printf("`bright red`V`red`orna's`green` and the Kordrum.  There you see\n\r");
  od_printf("`dark green`an old gypsy, `bright blue`Minerva`dark green`, who looks up\n\r");
  od_printf("and asks without hesitation: \n\r");
  od_printf("`bright blue`\"What do you want from me?\"\n\r\n\r");
  od_printf("`bright green`A`Dark green`)ssassinate a `magenta`Qelvaran\n\r");
  od_printf("`bright green`C`Dark green`)urse a warrior\n\r");
  od_printf("`bright green`P`Dark green`)lay her game\n\r");
  od_printf("`bright green`Q`Dark green`)uick Healing\n\r");
  // Shown only when g_rand(5) returns 1, but VisitGypsy accepts R on every pass.
  if (g_rand(5) == 1) od_printf("`white`R`bright black`)ob the Gypsy\n\r");
  od_printf("`bright green`S`Dark green`)py on an enemy\n\r");
  od_printf("`bright green`V`Dark green`)iew the crystal ball\n\r");
  od_printf("`bright green`Y`Dark green`)our information\n\r\n\r");
  od_printf("`bright green`E`Dark green`)xit the trailer\n\r");
}

// True when the caller was caught and leaves the trailer.
bool Rob() {
  // Holds either announcement; snprintf cuts a long name short instead of writing past the buffer.
  char line[120];
  bool caught = false;
  // Drawn wide: a high level squared passes 16 bits.
  const int32_t a = l_rand(static_cast<int32_t>(player.level) * player.level + player.hit_points);
  const int32_t b = l_rand(player.max_hit_points);
  if (a > b) {
    g_clr_scr();
    g_send_file("VORN0008");
    od_printf("\n\r");
    UpdateGypsy(0, 0, 1, 0);
    std::snprintf(line, sizeof line, "`Bright Green`%s `Dark Green` successfully robbed the old gypsy.\n\r",
                  player.name);
  } else {
    // A draw over the maximum hit points, subtracted in 32 bits and saturated so a low total
    // cannot wrap.
    const int16_t damage = g_rand(player.max_hit_points);
    g_clr_scr();
    g_send_file("VORN0009");
    od_printf("\n\r");
    od_printf("`bright blue`Minerva`dark green` caught you stealing from her, a lightning blast does "
              "`bright green`%d`dark green` damage.\n\r",
              damage);
    od_printf("`Dark green`You run from the trailer fearful of the next blast.\n\r");
    player.hit_points = Sat16(static_cast<int32_t>(player.hit_points) - damage);
    std::snprintf(line, sizeof line, "`Bright Green`%s `Dark Green` was caught robbing `bright blue`Minerva\n\r",
                  player.name);
    caught = true;
  }
  // Both outcomes wait for a key, then write the record, then announce the line, in that order.
  WaitKey();
  SavePlayer();
  AnnounceLine(line);
  // true makes VisitGypsy leave its loop.
  return caught;
}

// True when she throws the caller out.
bool CrystalBall(const unsigned char* saved) {
  // g_rand(4) picks the vision; only the knocked-over ball returns true, and any value outside 0
  // to 3 falls to the default compliment.
  g_clr_scr();
  g_send_file("VORN0010");
  WaitKey();
  switch (g_rand(4)) {
    case 0:
      ShowPlayersList(0);
      WaitKey();
      return false;
    case 1:
      ListOnLine();
      WaitKey();
      // The online list draws over the trailer art, so the screen saved on entry is put back.
      od_restore_screen(saved);
      return false;
    case 2: {
      // An NPC record picked by index; ViewInfo runs only when GetPlayerInfo returns 0.
      const int16_t index = g_rand(static_cast<int16_t>(settings.total_npcs - 1));
      if (GetPlayerInfo(opponent, index, kNpcFile) == 0)
        ViewInfo(opponent, l_rand(static_cast<int32_t>(player.level) * 100), 0);
      return false;
    }
    case 3:
      g_clr_scr();
      od_printf("`dark green`As you gaze at the ball your mind begins to wander, and so do your hands...\n\r");
      od_printf("`Bright Blue`\"GET AWAY from there you clumsy fool!\"`dark green` `bright blue`Minerva`dark green` yells as she jumps to her\n\r");
      od_printf("`dark green`feet with amazing speed to catch the ball that you have knocked over.\n\r");
      od_printf("`Bright Blue`\"Get out!\"`dark green` she yells pushing you towards the door.  You are suddenly outside\n\r");
      od_printf("`dark green`outside of the trailer and very confused.  As you try to comprehend what has\n\r");
      od_printf("`dark green`happened, you notice that your pockets feel lighter!\n\r");
      od_printf("`dark white`\"Did she cast a spell on me?\"`dark green` You think to yourself.\n\r\n\r");
      // A draw over half the gold is taken; e.g. 200 gold loses l_rand(100).
      player.gold -= l_rand(player.gold / 2);
      player.gems -= g_rand(player.gems);
      WaitKey();
      return true;
    default:
      g_clr_scr();
      od_printf("`Bright White`\"That is a beautiful crystal ball!\"`dark green` you quickly say to `bright blue`Minerva`dark green`\n\r");
      od_printf("`dark green`as you notice the suspicion in her dark eyes and the dagger in her hand.\n\r");
      WaitKey();
      return false;
  }
}

// Whatever the caller pays becomes the amount passed to ViewInfo.
void TellAboutSelf() {
  g_clr_scr();
  od_printf("\n\r\n\r");
  od_printf("`Bright blue`\"How much will you pay me for information about yourself?\"`dark green` asks `bright blue`Minerva`dark green`.\n\r");
  od_printf("`dark green`You hand the old woman how many of your `bright green`%ld`dark green` gold pieces (0 cancels)? : `bright green`",
            static_cast<long>(player.gold));
  char typed[21];
  // 20 characters into a 21-byte buffer, leaving room for the terminator as ReadAmountLine
  // requires.
  ReadAmountLine(typed, 20);
  // Kept in 16 bits: a larger typed number saturates at INT16_MAX instead of wrapping negative.
  int16_t amount = TypedAmount16(typed);
  // A zero or negative amount, or an empty purse, cancels before any gold moves.
  if (amount <= 0 || player.gold <= 0) return;
  if (player.gold >= amount) {
    player.gold -= amount;
  } else {
    // The cast is exact: this branch runs only when gold is below amount, which is at most
    // INT16_MAX.
    amount = static_cast<int16_t>(player.gold);
    player.gold = 0;
  }
  ViewInfo(player, amount, 1);
}

}  // namespace

void VisitGypsy() {
  // Saved on entry and restored on leaving, and also by the crystal ball after the online list.
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  g_clr_scr();
  g_send_file("VORN0006");
  WaitKey();
  for (bool leaving = false; !leaving;) {
    ShowTrailer();
    switch (GetMenu()) {
      case 'A':
        Assasinate();
        break;
      case 'C':
        Curse();
        break;
      case 'P':
        ChuckALuck();
        break;
      case 'Q':
        QuickHeal(1);
        break;
      case 'R':
        leaving = Rob();
        break;
      case 'S':
        Spy();
        break;
      case 'V':
        // The saved screen goes in so the online list can be cleared away afterwards.
        leaving = CrystalBall(saved);
        break;
      case 'Y':
        TellAboutSelf();
        break;
      case 'E':
      case '\r':
        leaving = true;
        break;
      default:
        break;
    }
  }
  od_restore_screen(saved);
}
