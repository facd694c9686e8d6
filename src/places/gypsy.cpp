// The gypsy's trailer: Minerva's menu, the chance to rob her, her crystal
// ball, what she tells the caller about himself, and her quick healing.
#include "places/gypsy.h"

#include <cstdio>

#include "combat/death.h"
#include "games/chuck_a_luck.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/demons.h"
#include "places/gypsy_services.h"
#include "places/place_screen.h"
#include "places/typed_amount.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/gypsy_ledger.h"
#include "world/healing.h"
#include "world/presence.h"
#include "world/state.h"

namespace {

// Style 1 asks for a boxed window, which is granted only to ANSI or RIP callers. Every other case
// prints plain lines.
bool Window(int16_t style) { return style == 1 && (od_control.user_ansi || od_control.user_rip); }

}  // namespace

// The trailer passes style 1; other styles always use the plain layout.
void QuickHeal(int16_t style) {
  const bool window = Window(style);
  void* box = nullptr;
  // open, close and line_end do nothing in the unused layout, so one set of printing code serves
  // both the window and plain lines.
  auto open = [&](const char* title) {
    if (!window) return;
    box = od_window_create(5, 10, 75, 13, title, L_BLUE, L_CYAN, D_BLACK, 0);
    od_set_attrib(D_CYAN);
    od_set_cursor(11, 7);
  };
  auto close = [&]() {
    if (!window) return;
    od_set_cursor(13, 26);
    od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
    // Only window mode waits for a key; plain mode returns without a pause.
    od_get_key(true);
    if (box != nullptr) od_window_remove(box);
  };
  auto line_end = [window]() {
    if (!window) od_printf("\n\r");
  };

  // At full health nothing is charged and nothing is saved.
  if (player.hit_points >= player.max_hit_points) {
    open("You look fine!");
    if (window) {
      od_printf("`Dark Green`You look healthy to me!");
    } else {
      od_printf("`Dark Green`You look healthy to me!\n\r");
    }
    close();
    return;
  }
  // PriceHealing splits the cost between gold on hand and the bank. The code below subtracts each
  // part as billed and adds bill.points, not the missing amount, so the caller gets exactly the
  // healing the bill covers.
  const HealBill bill = PriceHealing(player.max_hit_points - player.hit_points, player.level,
                                     player.gold, player.bank);
  player.gold -= bill.from_gold;
  player.bank -= bill.from_bank;
  // The sum is taken in long and capped at INT16_MAX, so it cannot wrap.
  const long healed = static_cast<long>(player.hit_points) + bill.points;
  player.hit_points = static_cast<int16_t>(healed > INT16_MAX ? INT16_MAX : healed);
  SavePlayer();  // paid and healed on disk before the caller reads the bill

  open("You feel much better!");
  // The amount shown as spent is gold plus bank combined.
  od_printf("`Dark Green`You spent`Bright Green` %ld `dark green`gold to heal `Bright green`%d "
            "`dark green`hit points. (`Bright green` %d`Dark green` of `Bright green`%d`Dark Green`).",
            static_cast<long>(bill.from_gold) + bill.from_bank, static_cast<int>(bill.points),
            player.hit_points, player.max_hit_points);
  line_end();
  // The bank line appears only when the bank paid something; in window mode it goes on row 12,
  // under the first line.
  if (bill.from_bank > 0) {
    if (window) od_set_cursor(12, 7);
    od_printf("`Bright Green`%ld`dark green` gold was withdrawn from your bank account for the "
              "healing.",
              static_cast<long>(bill.from_bank));
    line_end();
  }
  close();
}

namespace {

// Each redraw first calls ProcessIGMAction and Alive, so these run again after every action that
// keeps the caller inside.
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
  // The R line is shown only when g_rand(5) returns 1, but the key works on every pass.
  if (g_rand(5) == 1) od_printf("`white`R`bright black`)ob the Gypsy\n\r");
  od_printf("`bright green`S`Dark green`)py on an enemy\n\r");
  od_printf("`bright green`V`Dark green`)iew the crystal ball\n\r");
  od_printf("`bright green`Y`Dark green`)our information\n\r\n\r");
  od_printf("`bright green`E`Dark green`)xit the trailer\n\r");
}

// True when the caller was caught and leaves the trailer.
bool Rob(const unsigned char*) {
  char line[120];
  bool caught = false;
  // Drawn wide: a high level squared passes 16 bits.
  const int32_t a = l_rand(static_cast<int32_t>(player.level) * player.level + player.hit_points);
  // This is the same escape roll as grabbing flowers: the caller succeeds only when a draw from
  // level squared plus hit points beats a draw from max hit points.
  const int32_t b = l_rand(player.max_hit_points);
  if (a > b) {
    // The ledger gives up the loot and the caller's record takes it before
    // either is shown: a hang-up at the pause below keeps both sides.
    GypsyLoot loot;
    // If the ledger gives up nothing, robbed is false. The record is then left unsaved and no loot
    // is shown, although the robbery art is still drawn.
    const bool robbed = UpdateGypsy(0, 0, LedgerMode::kRob, Robber::kCaller, &loot);
    if (robbed) SavePlayer();
    g_clr_scr();
    g_send_file("VORN0008");
    od_printf("\n\r");
    // A robbery her ledger never gave up is no news for the other callers.
    line[0] = '\0';
    if (robbed) {
      ShowGypsyLoot(loot);
      std::snprintf(line, sizeof line,
                    "`Bright Green`%s `Dark Green` successfully robbed the old gypsy.\n\r", player.name);
    }
  } else {
    const int16_t damage = g_rand(player.max_hit_points);
    // Damage is drawn from max hit points and subtracted in 32 bits with saturation. Nothing
    // floors the result at 1, so hit points can reach zero or below.
    player.hit_points = Sat16(static_cast<int32_t>(player.hit_points) - damage);
    SavePlayer();
    g_clr_scr();
    g_send_file("VORN0009");
    od_printf("\n\r");
    od_printf("`bright blue`Minerva`dark green` caught you stealing from her, a lightning blast does "
              "`bright green`%d`dark green` damage.\n\r",
              damage);
    od_printf("`Dark green`You run from the trailer fearful of the next blast.\n\r");
    std::snprintf(line, sizeof line, "`Bright Green`%s `Dark Green` was caught robbing `bright blue`Minerva\n\r",
                  player.name);
    caught = true;
  }
  // One key wait covers both outcomes, and the announcement follows it.
  WaitKey();
  if (line[0] != '\0') AnnounceLine(line);
  return caught;
}

// True when she throws the caller out.
bool CrystalBall(const unsigned char* saved) {
  g_clr_scr();
  g_send_file("VORN0010");
  WaitKey();
  // One of four visions is drawn, or the compliment in the default case.
  switch (g_rand(4)) {
    case 0:
      ShowPlayersList(0);
      WaitKey();
      return false;
    case 1:
      ListOnLine();
      WaitKey();
      // Only the online list restores the screen saved when the caller entered the trailer.
      od_restore_screen(saved);
      return false;
    case 2: {
      // A random non-player character is read from the file. If the read fails nothing is shown.
      // The detail level passed to ViewInfo is a draw from level times 100.
      const int16_t index = g_rand(static_cast<int16_t>(settings.total_npcs - 1));
      if (GetPlayerInfo(opponent, index, kNpcFile) == 0)
        ViewInfo(opponent, l_rand(static_cast<int32_t>(player.level) * 100), 0);
      return false;
    }
    case 3:
      // Her theft is on disk before the caller learns of it.
      player.gold -= l_rand(player.gold / 2);
      player.gems -= g_rand(player.gems);
      SavePlayer();
      g_clr_scr();
      od_printf("`dark green`As you gaze at the ball your mind begins to wander, and so do your hands...\n\r");
      od_printf("`Bright Blue`\"GET AWAY from there you clumsy fool!\"`dark green` `bright blue`Minerva`dark green` yells as she jumps to her\n\r");
      od_printf("`dark green`feet with amazing speed to catch the ball that you have knocked over.\n\r");
      od_printf("`Bright Blue`\"Get out!\"`dark green` she yells pushing you towards the door.  You are suddenly outside\n\r");
      od_printf("`dark green`outside of the trailer and very confused.  As you try to comprehend what has\n\r");
      od_printf("`dark green`happened, you notice that your pockets feel lighter!\n\r");
      od_printf("`dark white`\"Did she cast a spell on me?\"`dark green` You think to yourself.\n\r\n\r");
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

bool TellAboutSelf(const unsigned char*) {
  g_clr_scr();
  od_printf("\n\r\n\r");
  od_printf("`Bright blue`\"How much will you pay me for information about yourself?\"`dark green` asks `bright blue`Minerva`dark green`.\n\r");
  od_printf("`dark green`You hand the old woman how many of your `bright green`%ld`dark green` gold pieces (0 cancels)? : `bright green`",
            static_cast<long>(player.gold));
  char typed[21];
  ReadAmountLine(typed, 20);
  // The amount is read as 16 bits and cut to the gold on hand. With 500 typed and 300 gold, 300 is
  // paid and 300 is passed to ViewInfo. Cancelling never leaves the trailer.
  int16_t amount = TypedAmount16(typed);
  if (amount <= 0 || player.gold <= 0) return false;
  if (player.gold >= amount) {
    player.gold -= amount;
  } else {
    amount = static_cast<int16_t>(player.gold);
    player.gold = 0;
  }
  SavePlayer();
  ViewInfo(player, amount, 1);
  return false;
}

// These adapters give each service the TrailerKey signature. Apart from Leave, only Rob and
// CrystalBall can return true.
bool Assassins(const unsigned char*) { Assasinate(); return false; }
bool Demons(const unsigned char*) { Curse(); return false; }
bool Dice(const unsigned char*) { ChuckALuck(); return false; }
bool Healing(const unsigned char*) { QuickHeal(1); return false; }
bool Spying(const unsigned char*) { Spy(); return false; }
bool Leave(const unsigned char*) { return true; }

// The trailer's menu: a key and what it does; an action returns true when
// the caller leaves the trailer.  R works whether or not its line was shown;
// keys not listed redraw the menu.
struct TrailerKey {
  char key;
  bool (*act)(const unsigned char* saved_screen);
};
// VisitGypsy scans the table in order and the first match wins. Enter leaves just as E does.
constexpr TrailerKey kTrailerKeys[] = {
    {'A', Assassins}, {'C', Demons}, {'P', Dice},          {'Q', Healing},       {'R', Rob},
    {'S', Spying},    {'V', CrystalBall}, {'Y', TellAboutSelf}, {'E', Leave}, {'\r', Leave},
};

}  // namespace

// The screen is saved on entry, restored on exit, and handed to every action.
void VisitGypsy() {
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  g_clr_scr();
  g_send_file("VORN0006");
  WaitKey();
  // The loop redraws until an action returns true; a key with no match leaves leaving false.
  for (bool leaving = false; !leaving;) {
    ShowTrailer();
    const char key = GetMenu();
    for (const TrailerKey& choice : kTrailerKeys) {
      if (choice.key == key) {
        leaving = choice.act(saved);
        break;
      }
    }
  }
  od_restore_screen(saved);
}
