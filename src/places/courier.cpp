// The bank courier Cordelia: her screen, her offer, the amount prompt and the
// record written after a transaction (the arithmetic is courier_fee.h's).
#include "places/courier.h"

#include <cstdint>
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

// What the 32-bit limit of a purse kept where it was.
void LimitReached(bool deposit) {
  if (deposit)
    od_printf("`dark green`The bank will hold no more for you: the rest stays in your pouch.\n\r");
  else
    od_printf("`dark green`You can carry no more gold: the rest stays in the bank.\n\r");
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

  const char key = GetMenu();
  if (key != 'D' && key != 'W') {
    SavePlayer();
    return;
  }
  const bool deposit = key == 'D';
  if (deposit) {
    od_printf("`Cyan`\"How many coins do you wish to deposit?\"`dark green` asks Cordelia.\n\r");
    od_printf("`dark green`Deposit how many of your `bright green`%ld`dark green` gold pieces (`bright green`0`green` Cancels, `bright green`1 `green`ALL)? : `bright green`",
              static_cast<long>(player.gold));
  } else {
    od_printf("`Cyan`\"How much do you want to withdraw this time?\"`dark green` Cordelia asks.\n\r");
    od_printf("`dark green`Withdraw how many of your `bright green`%ld`dark green` gold pieces (`bright green`0`green` Cancels, `bright green`1`green` ALL)? : `bright green`",
              static_cast<long>(player.bank));
  }
  const int32_t n = ReadCoins();
  if (n <= 0) return;

  // Decide, write, show: the errand is settled and on disk before Cordelia
  // says a word of it; a record that cannot be written undoes it.
  const Purse before = {player.gold, player.bank};
  Purse purse = before;
  const bool all_moved = deposit ? CourierDeposit(purse, n) : CourierWithdraw(purse, n);
  player.gold = purse.gold;
  player.bank = purse.bank;
  if (!SavePlayer()) {
    player.gold = before.gold;
    player.bank = before.bank;
    od_printf("\n\r`bright red`The bank's papers could not be written.  `dark cyan`Cordelia`green` hands everything back.\n\r");
    Pause();
    return;
  }
  if (deposit) {
    od_printf("\n\r`dark cyan`Cordelia`green` takes the gold, and gives you a certificate of deposit.\n\r");
    od_printf("`dark green`She then leaves to make the deposit.\n\r");
  } else {
    od_printf("\n\r`dark cyan`Cordelia`green` gives you the advance, and you quickly sign the withdrawal\n\r");
    od_printf("`dark green`certificate for the amount of the advance plus her fee.  She takes\n\r");
    od_printf("`dark green`the paper from you and leaves abruptly.\n\r");
  }
  if (!all_moved) LimitReached(deposit);
  Pause();
}
