// The gypsy's trailer: Minerva's quick healing, in a window or as plain lines,
// paid from gold on hand and then from the bank.
#include "places/gypsy.h"

#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "world/healing.h"

namespace {

bool Window(int16_t style) { return style == 1 && (od_control.user_ansi || od_control.user_rip); }

}  // namespace

void QuickHeal(int16_t style) {
  const bool window = Window(style);
  void* box = nullptr;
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
    od_get_key(true);
    if (box != nullptr) od_window_remove(box);
  };
  const char* end = window ? "" : "\n\r";

  if (player.hit_points >= player.max_hit_points) {
    open("You look fine!");
    od_printf("`Dark Green`You look healthy to me!%s", end);
    close();
    return;
  }
  const HealBill bill = PriceHealing(player.max_hit_points - player.hit_points, player.level,
                                     player.gold, player.bank);
  player.gold -= bill.from_gold;
  player.bank -= bill.from_bank;
  const long healed = static_cast<long>(player.hit_points) + bill.points;
  player.hit_points = static_cast<int16_t>(healed > INT16_MAX ? INT16_MAX : healed);

  open("You feel much better!");
  od_printf("`Dark Green`You spent`Bright Green` %ld `dark green`gold to heal `Bright green`%d "
            "`dark green`hit points. (`Bright green` %d`Dark green` of `Bright green`%d`Dark Green`).%s",
            static_cast<long>(bill.from_gold) + bill.from_bank, static_cast<int>(bill.points),
            player.hit_points, player.max_hit_points, end);
  if (bill.from_bank > 0) {
    if (window) od_set_cursor(12, 7);
    od_printf("`Bright Green`%ld`dark green` gold was withdrawn from your bank account for the "
              "healing.%s",
              static_cast<long>(bill.from_bank), end);
  }
  close();
}
