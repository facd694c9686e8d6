// The hallway upstairs: the customer of madame Vorna's job, the companion she
// arranged behind door `room`, and the three doors a run may open by chance.
#include "places/upstairs.h"

#include "host/random.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/companion.h"
#include "places/house_prices.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "places/house_state.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// Counts only doors opened by chance; the customer's door never adds to it.
constexpr int16_t kDoorsPerRun = 3;

// The customer behind the door of a job: he pays by the caller's charm, which
// then wears thin.
void MeetCustomer() {
  const bool male = player.sex == 0;
  player.lays = Sat16(int64_t{player.lays} + 1);
  // Charm driven below 0 since the job was taken earns nothing, never a debt.
  const int16_t charm = player.charm < 0 ? 0 : player.charm;
  player.gold = AddGold(player.gold, CustomerPay(charm));
  // A random part of the floored charm plus one; e.g. with charm 20 the loss is g_rand(10) + 1.
  const int16_t loss = static_cast<int16_t>(g_rand(static_cast<int16_t>(charm / 2)) + 1);
  // Floored at 0, so the caller's charm never turns negative here.
  player.charm = charm - loss < 0 ? 0 : static_cast<int16_t>(charm - loss);
  // Gold, lays and charm are written before offered, offers and room change.
  SavePlayer();
  // Clearing offered ends the job, so that door goes to PickRoom on the next try.
  offered = 0;
  // offers stops at UINT8_MAX instead of wrapping to 0.
  if (offers < UINT8_MAX) ++offers;
  // A new room, which the dancer's tip may reveal and PickRoom matches.
  room = static_cast<int16_t>(g_rand(5) + 1);

  g_clr_scr();
  od_printf("\n\r`dark green`You enter the room and wait for a knock.  You watch the seconds turn into \n\r");
  od_printf("minutes before you hear a light tapping at the door.  You open the door \n\r");
  od_printf("and give your sexiest \"hello\" to the young %s waiting outside.  After a \n\r", male ? "woman" : "man");
  od_printf("looking %s up and down, you realize there is a reason you are being paid!!\n\r", male ? "her" : "him");
  od_printf("\n\rYou lead the dirty, bucktoothed erchin to the bed and lay down.  After what\n\r");
  od_printf("seems like an eternity you collect your money, and head for the shower!\n\r\n\r");
  Pause();
}

}  // namespace

// Returns 1 only when PickRoom does; D or Enter returns 0.
int16_t Upstairs() {
  g_clr_scr();
  g_send_file("VORN0014");
  if (od_control.user_ansi) od_set_cursor(23, 1);
  Pause();
  for (;;) {
    ShowHouseScreen("VORN0015", 1);
    od_printf("`dark green`You reach the top of the stairs and find yourself in a hallway with several\n\r");
    od_printf("`dark green`closed doors.  Which door do you choose to open");
    if (od_control.user_ansi) {
      od_printf(" [`bright green`1`green` - `bright green`6`green` or`bright green` D`green`)ownstairs] ?");
    } else {
      od_printf("?\n\r\n\r`bright green`1`dark green`)st Door\n\r");
      od_printf("`bright green`2`dark green`)nd Door\n\r");
      od_printf("`bright green`3`dark green`)rd Door\n\r");
      od_printf("`bright green`4`dark green`)th Door\n\r");
      od_printf("`bright green`5`dark green`)th Door\n\r");
      od_printf("`bright green`6`dark green`)th Door\n\r");
      od_printf("\n\r`bright green`D`dark green`)ownstairs\n\r");
    }
    char key = GetMenu();
    if (key == 'D' || key == '\r') return 0;
    // Any other key redraws without counting a door.
    if (key < '1' || key > '6') continue;
    // Tested before the door limit, so the customer's door opens even after three chance doors.
    if (offered == 1 && key - '0' == room) {
      MeetCustomer();
    } else if (opened_doors >= kDoorsPerRun) {
      PromptBox("It seems you have caused so much trouble that all of the doors are",
                "locked.  You will have to try again later. (Press a key)", "ANY", 0);
    } else {
      // Counted before the door opens, so a door that ends the visit still counts.
      ++opened_doors;
      if (PickRoom(key) == 1) return 1;
    }
  }
}

// The room door finds the companion; any other door calls GirlVisit when g_rand(3) returns 1 and
// returns its result, else WrongRoom and 0.
int16_t PickRoom(char key) {
  // key - '0' turns '1' to '6' into 1 to 6 for comparison with room.
  if (key - '0' == room) {
    FindGirl();
    return 0;
  }
  if (g_rand(3) == 1) return GirlVisit();
  WrongRoom();
  return 0;
}

void FindGirl() {
  const bool male = player.sex == 0;
  const char* her = male ? "her" : "him";
  g_clr_scr();
  od_printf("\n\r\n\r");
  od_printf("`dark green`You open the door to find a %s lying on the bed.  %s invites \n\r",
            male ? "beautiful woman" : "handsome man", male ? "She" : "He");
  od_printf("`dark green`you to come inside and close the door.  You want to accept %s invitation, \n\r",
            male ? "her" : "his");
  od_printf("`dark green`but you are weary from spending the day on the battlefield.  \n\r");
  od_printf("`dark green`What do you do?\n\r\n\r");
  od_printf("`bright green`K`dark green`)ick %s out of the room \n\r", her);
  od_printf("`bright green`M`dark green`)ake love to %s \n\r", her);
  char key = GetMenu();
  g_clr_scr();
  if (key == 'K') {
    od_printf("`dark green`Although the offer is tempting, you just don't feel up to it tonight.  You \n\r");
    od_printf("`dark green`politely ask %s to leave and shut the door behind %s. \n\r", her, her);
    od_printf("`dark green`You think of what it might have been like as you drift off to sleep ... \n\r");
    // Rest comes first, then the record is written.
    RestUp();
    SavePlayer();
  } else if (key == 'M') {
    g_clr_scr();
    PrintLovemaking();
    player.lays = Sat16(int64_t{player.lays} + 1);
    SavePlayer();
  }
  // Reset whatever the choice, so no door from 1 to 6 matches until room is set again, as
  // MeetCustomer does.
  room = 0;
  od_printf("\n\r");
  Pause();
}
