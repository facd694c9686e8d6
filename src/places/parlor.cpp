// The parlor: its menu, and the dance that raises the caller's charm.
#include "places/parlor.h"

#include "games/keno.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/house_prices.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "places/madame.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// A caller at charm 9 still dances free and reaches 10, and after that every dance is paid.
constexpr int16_t kPaidDanceCharm = 10;  // from this charm on a dance costs charm x 100

}  // namespace

// The parlor's screen and text are redrawn after each activity returns; only R or Enter goes back
// to the lobby.
void Parlor() {
  for (;;) {
    // For ANSI callers the cursor is put at row 11, so the text is written below the screen's
    // picture.
    ShowHouseScreen("VORN0016", 11);
    od_printf("`dark green`You enter a bright, spacious room filled with a variety of people\n\r");
    od_printf("`dark green`laughing, drinking and dancing to the tunes of an old piano player.\n\r");
    od_printf("`dark green`A crowd gathers around a board where the keno numbers are called,\n\r");
    od_printf("`dark green`and across the room, a strikingly beautiful, red-haired, red-dressed\n\r");
    od_printf("`dark green`woman seems to be the center of attention.  Where do you go first?\n\r");
    od_printf("\n\r`bright green`D`dark green`)ance \n\r");
    od_printf("`bright green`P`dark green`)lay `cyan`Keno\n\r");
    od_printf("`bright green`T`dark green`)alk to `red`Vorna\n\r");
    od_printf("\n\r`bright green`R`dark green`)eturn to the lobby\n\r");
    switch (GetMenu()) {
      case 'D': Dance(); break;
      case 'P': Keno(); break;
      case 'T': Madame(); break;
      case 'R':
      case '\r': return;
      default: break;
    }
  }
}

// The partner is always of the opposite sex: sex 0 is male and gets a girl with her pronouns, and
// any other value gets a guy with his.
void Dance() {
  const bool male = player.sex == 0;
  const char* she = male ? "she" : "he";
  const char* She = male ? "She" : "He";
  g_clr_scr();
  od_printf("`dark green`You walk up to a %s that is sitting by %s and politely\n\r",
            male ? "pretty girl" : "handsome guy", male ? "herself" : "himself");
  od_printf("`dark green`ask %s, `bright green`\"May I have this dance?\"\n\r\n\r", male ? "her" : "him");

  // Any charm below 10 dances free, including a negative one, which goes from -3 to -2. Nothing is
  // asked or paid in this case.
  if (player.charm < kPaidDanceCharm) {
    od_printf("`dark green`%s looks you up and down and then says, \n\r", She);
    od_printf("`bright yellow`\"Don't have much luck with the %s, huh?  Well.. since you're new in town,\n\r",
              male ? "girls" : "guys");
    od_printf("`bright yellow`I guess you could have one dance, but don't get too used to it!\"\n\r\n\r");
    od_printf("`dark green`As %s gracefully leads you across the dance floor, you begin to feel much \n\r", she);
    od_printf("`dark green`lighter on your feet.  When the music stops, you bow and give thanks\n\r");
    od_printf("`dark green`for a lovely experience.\n\r");
    player.charm = static_cast<int16_t>(player.charm + 1);  // below 10 here
    SavePlayer();
    Pause();
    return;
  }

  // The price matches CustomerPay: charm 10 costs 1000 gold and charm 400 costs 40000, and
  // HousePrice holds larger products at INT32_MAX.
  const int32_t price = HousePrice(player.charm, 100, 1);
  auto cant_afford = [&] {
    od_printf("`dark green`%s looks you straight in the eyes and states, \"`bright yellow`You couldn't afford it!\n\r", She);
    od_printf("`bright yellow`Come back when you have more gold to spend!\"\n\r");
    Pause();
  };
  // Unlike renting a room, gold equal to the price is enough here.
  if (price > player.gold) {
    cant_afford();
    return;
  }
  od_printf("`dark green`%s looks at you solemnly and replies, `bright yellow`\"Sure, but it'll cost you ...\n\r", She);
  od_printf("`bright yellow`For %d gold, I'll have the piano player play a slow song just for us.\"\n\r",
            static_cast<int>(price));
  od_printf("`green`Do you pay for the dance (`bright green`Y`green`/`bright green`n`green`)? ");
  // Any key other than Y declines, and no gold is taken.
  if (GetMenu() != 'Y') {
    od_printf("`bright yellow`\n\r\n\r\"Fine, your loss.\"\n\r");
    Pause();
    return;
  }
  if (price > player.gold) {  // checked again as it is paid
    // The prompt is still on screen at this point, so the page is cleared before she refuses; the
    // first refusal above follows the opening lines directly.
    g_clr_scr();
    cant_afford();
    return;
  }
  player.gold -= price;  // price <= gold: no wrap
  // At INT16_MAX the charm stays put, but the dance is still paid for.
  if (player.charm < INT16_MAX) player.charm = static_cast<int16_t>(player.charm + 1);
  // One write saves both the gold paid and the charm gained.
  SavePlayer();
  g_clr_scr();
  od_printf("`dark green`\n\r\n\rThe piano player begins to play an enchanted melody as %s leads you to the\n\r", she);
  od_printf("`dark green`middle of the floor.  The other couples step aside to watch the two of you\n\r");
  od_printf("`dark green`glide from one end of the parlor to the other.  When at last the \n\r");
  od_printf("`dark green`music fades, you find yourself wishing that it didn't have to end so soon.\n\r\n\r");
  Pause();
}
