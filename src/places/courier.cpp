// The bank courier Cordelia: her screen, her offer, the amount prompt and the
// record written after a transaction (the arithmetic is courier_fee.h's).
#include "places/courier.h"

#include <cstdlib>

#include "host/state.h"
#include "kit/od.h"
#include "places/courier_fee.h"
#include "places/place_screen.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// Reads at most nine digits; an empty line gives 0.
int32_t ReadCoins() {
  char line[10] = {};
  od_input_str(line, 9, '0', '9');
  return static_cast<int32_t>(std::strtol(line, nullptr, 10));
}

}  // namespace

void Courier() {
  g_clr_scr();
  g_send_file("KWO_0005");
  if (od_control.user_ansi) od_set_cursor(1, 1);
  od_printf("`Dark green`A beautiful well built woman wearing the insignia of the royal bank\n\r");
  od_printf("`Dark green`approaches.  She introduces herself as `dark cyan`Cordelia `green`and states: \n\r\n\r");
  od_printf("`dark cyan`\"As a member of the Royal Couriers, I am\n\r");
  od_printf("authorized to perform all transactions\n\r");
  od_printf("for a modest fee.  What service may I\n\rprovide for you?\"\n\r\n\r");
  od_printf("     `bright green`D`Dark green`)eposit gold in the YOLM bank\n\r");
  od_printf("     `bright green`W`Dark green`)ithdraw gold from the YOLM bank\n\r\n\r");
  od_printf("     `bright green`R`Dark green`)eturn\n\r\n\r");

  char key = GetMenu();
  Purse purse = {player.gold, player.bank};
  if (key == 'D') {
    od_printf("`Cyan`\"How many coins do you wish to deposit?\"`dark green` asks Cordelia.\n\r");
    od_printf("`dark green`Deposit how many of your `bright green`%ld`dark green` gold pieces (`bright green`0`green` Cancels, `bright green`1 `green`ALL)? : `bright green`",
              static_cast<long>(player.gold));
    int32_t n = ReadCoins();
    if (n <= 0) return;
    CourierDeposit(purse, n);
    player.gold = purse.gold;
    player.bank = purse.bank;
    od_printf("\n\r`dark cyan`Cordelia`green` takes the gold, and gives you a certificate of deposit.\n\r");
    od_printf("`dark green`She then leaves to make the deposit.\n\r");
    Pause();
  } else if (key == 'W') {
    od_printf("`Cyan`\"How much do you want to withdraw this time?\"`dark green` Cordelia asks.\n\r");
    od_printf("`dark green`Withdraw how many of your `bright green`%ld`dark green` gold pieces (`bright green`0`green` Cancels, `bright green`1`green` ALL)? : `bright green`",
              static_cast<long>(player.bank));
    int32_t n = ReadCoins();
    if (n <= 0) return;
    CourierWithdraw(purse, n);
    player.gold = purse.gold;
    player.bank = purse.bank;
    od_printf("\n\r`dark cyan`Cordelia`green` gives you the advance, and you quickly sign the withdrawal\n\r");
    od_printf("`dark green`certificate for the amount of the advance plus her fee.  She takes\n\r");
    od_printf("`dark green`the paper from you and leaves abruptly.\n\r");
    Pause();
  }
  SavePlayer();
}
