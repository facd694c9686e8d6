// The table in the dining room: drinks up to Garmond's limit, the meal, the
// dancer's tips (which may give away `room`) and the silverware.
#include "places/table.h"

#include <cstdlib>

#include "games/poker.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/house_prices.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "places/house_state.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// Checked against drink_count only after the caller says yes, and the count rises only on a paid
// drink, so declined or unaffordable drinks never use up the limit.
constexpr int16_t kDrinkLimit = 3;  // Garmond stops the fourth

// Hit points raised by `gain`, but not above the maximum.
int16_t Healed(int16_t hit_points, int16_t max_hit_points, int64_t gain) {
  // Summed in 64 bits so a large gain cannot wrap before the cap; e.g. 90 hit points with a
  // maximum of 100 and a gain of 20 give 110, cut to 100.
  int64_t raised = int64_t{hit_points} + gain;
  if (raised > max_hit_points) raised = max_hit_points;
  // Sat16 then holds the result within the 16-bit range instead of letting it wrap.
  return Sat16(raised);
}

// The waitress's refusals when the price is more than the gold on hand.
void CantAffordDrink() {
  // Used twice by GetDrink: before the offer is made and again just before paying.
  od_printf("`dark green`You can't afford to order a drink.\n\r\n\r");
  Pause();
}

// The same refusal for OrderMeal, used at its first check and again at paying.
void CantAffordMeal() {
  od_printf("`dark green`You can't afford to order a meal.\n\r\n\r");
  Pause();
}

}  // namespace

// Redraws each pass until R or Enter returns 0, or until a drink or the silverware has the caller
// thrown out, which returns 1 at once without another pass.
int16_t Table() {
  for (;;) {
    g_clr_scr();
    od_printf("`dark green`You pull up a chair to a table in the center of the room.  Dancers\n\r");
    od_printf("`dark green`perform on a small stage in the corner while waitresses bustle about,\n\r");
    od_printf("`dark green`serving food and drink.  A few `magenta`Qelvarans`green` sit down to share the \n\r");
    od_printf("`dark green`table with you and a friendly game of cards.\n\r\n\r");
    od_printf("`bright green`P`dark green`)lay `cyan`poker \n\r");
    od_printf("`bright green`G`dark green`)et a drink\n\r");
    od_printf("`bright green`T`dark green`)ip the dancer\n\r");
    od_printf("`bright green`O`dark green`)rder a meal\n\r");
    // Shown only when g_rand(10) returns 0, drawn anew on each redraw.
    if (g_rand(10) == 0) od_printf("`white`S`bright black`)teal the silverware\n\r");
    od_printf("\n\r`bright green`R`dark green`)eturn to the lobby\n\r");
    switch (GetMenu()) {
      case 'P': poker(); break;
      case 'G':
        // A 1 means Garmond escorted the caller to the door, so the table is left at once with 1.
        if (GetDrink() == 1) return 1;
        break;
      case 'T': TipDancer(); break;
      case 'O': OrderMeal(); break;
      case 'S':  // works on every pass, shown or not
        // Being caught leaves the table with 1; a theft that succeeds returns 0 and the menu
        // redraws.
        if (StealSilverware() == 1) return 1;
        break;
      case 'R':
      // Enter counts as R.
      case '\r': return 0;
      default: break;
    }
  }
}

// Returns 1 only on Garmond's branch; a refusal, a cancel and a served drink all return 0.
int16_t GetDrink() {
  g_clr_scr();
  // Computed once and shown in the offer; the same value is checked and charged later, so the
  // caller pays what he was told.
  const int32_t price = HousePrice(player.level, 10, 1);
  // A caller who cannot pay never sees the offer or Garmond's check.
  if (price > player.gold) {
    CantAffordDrink();
    return 0;
  }
  od_printf("`dark green`You ask the waitress to bring you a drink.\n\r");
  od_printf("`bright blue`\"That'll be %d gold,\" `dark green`she informs you, `bright blue`\"and keep in mind Garmond doesn't\n\r",
            static_cast<int>(price));
  od_printf("`bright blue`tolerate drunkenness or rowdy behavior.\"\n\r");
  od_printf("`dark green`Do you get the drink (`bright green`y`green`/`bright green`N`green`)? \n\r\n\r");
  // Any key but Y declines, Enter included, matching the capital N in the prompt.
  if (GetMenu() != 'Y') {
    od_printf("`bright blue`\"OK.  I'll check back with you later.\"\n\r\n\r");
    Pause();
    return 0;
  }
  // Checked after the yes but before any gold moves, so the caller thrown out keeps his gold and
  // drink_count keeps its value.
  if (drink_count >= kDrinkLimit) {
    g_clr_scr();
    od_printf("`dark green`You feel the heavy hand of `bright white`Garmond`dark green` on your shoulder.  `bright white`\"I think\n\r");
    od_printf("`bright white`you've had quite enough, friend.  Why don't you go take a walk in the\n\r");
    od_printf("`bright white`cool night air, splash some water on your face, and\n\r");
    od_printf("`bright white`sober up a bit.\"  `dark green`He then escorts you to the door.\n\r\n\r");
    Pause();
    // Table sees the 1 and leaves at once.
    return 1;
  }
  // The price again at paying: while the caller answered, another node's
  // action may have taken gold from him.
  if (price > player.gold) {
    CantAffordDrink();
    return 0;
  }
  // Paid, healed and written in one go before the pause.
  player.gold -= price;  // price <= gold: no wrap
  ++drink_count;
  // Two points per level, widened to 64 bits before multiplying; e.g. level 7 heals 14, up to the
  // maximum.
  player.hit_points = Healed(player.hit_points, player.max_hit_points, int64_t{player.level} * 2);
  SavePlayer();
  od_printf("`dark green`AAHHHH .....  That hit the spot.\n\r\n\r");
  Pause();
  return 0;
}

// Same order as GetDrink: first affordability check, offer, yes, the once-a-visit check, a second
// affordability check, then pay, heal and write.
void OrderMeal() {
  g_clr_scr();
  const int32_t price = HousePrice(player.level, 50, 1);
  if (price > player.gold) {
    CantAffordMeal();
    return;
  }
  od_printf("`dark green`You ask the waitress to bring you `bright red`V`red`orna's`dark green` house special, a  \n\r");
  od_printf("`dark green`steaming hot bowl of chili.  `bright blue`\"That'll be %d gold,\" `dark green`she informs you. \n\r",
            static_cast<int>(price));
  od_printf("`dark green`Do you get the meal (`bright green`y`green`/`bright green`N`green`)?");
  char key = GetMenu();
  od_printf("\n\r\n\r");
  if (key != 'Y') {
    od_printf("`bright blue`\"OK.  I'll check back with you later.\"\n\r\n\r");
    Pause();
    return;
  }
  // eaten is set to 1 only by a paid meal below; a second meal is refused after the yes, before
  // any gold moves.
  if (eaten != 0) {
    g_clr_scr();
    od_printf("`bright blue`\"I've already served you a meal.  You couldn't possibly be hungry again.\"\n\r\n\r");
    Pause();
    return;
  }
  if (price > player.gold) {  // checked again as it is paid
    CantAffordMeal();
    return;
  }
  // price <= gold was checked just above, so gold cannot go below 0 here.
  player.gold -= price;
  eaten = 1;
  // Ten points per level, five times a drink; e.g. level 7 heals 70, up to the maximum.
  player.hit_points = Healed(player.hit_points, player.max_hit_points, int64_t{player.level} * 10);
  SavePlayer();
  od_printf("`dark green`AAHHHH .....  That hit the spot.\n\r\n\r");
  Pause();
}

// The gold leaves and is written before the dancer speaks; the reply is then picked by chance or
// by the tip's size against the caller's level.
void TipDancer() {
  // Sex 0 gives a female dancer (she/her), anything else a male one.
  const bool male = player.sex == 0;
  const char* she = male ? "she" : "he";
  g_clr_scr();
  od_printf("`dark green`How much gold would you like to give the dancer? `bright green`");
  char line[10] = {};
  // At most 9 characters, digits only, so no sign can be typed and the value stays below
  // 1,000,000,000, within int32_t.
  od_input_str(line, 9, '0', '9');
  const int32_t amount = static_cast<int32_t>(std::strtol(line, nullptr, 10));
  g_clr_scr();
  // An empty line reads as 0 and leaves with nothing paid or written.
  if (amount == 0) return;
  if (amount > player.gold) {
    od_printf("`bright blue`\"What are you trying to pull?  You only have `blue`%ld`bright blue` gold!\"  \n\r\n\r",
              static_cast<long>(player.gold));
    Pause();
    return;
  }
  player.gold -= amount;  // 0 < amount <= gold: no wrap
  SavePlayer();  // the tip is handed over, and written, before the dancer answers
  od_printf("`dark green`The waitress takes the gold and gives it to one of the dancers as %s is \n\r", she);
  od_printf("`dark green`coming off stage.  The two talk for a moment.  Then, the dancer walks \n\r");
  od_printf("`dark green`toward your table.  When %s gets to your table %s says, \n\r", she, she);

  // Widened to 64 bits so level * 25 and level * 100 cannot overflow.
  const int64_t level = player.level;
  // Tested before the size tiers, so when g_rand(20) returns 1 a tip of any size reveals room.
  if (g_rand(20) == 1) {
    od_printf("`bright blue`\"Thanks for the tip.  Now, I have a tip for you.  You want to have a  \n\r");
    od_printf("`bright blue`good time?  Go up to room %d.   Just remember, you didn't hear it \n\r", room);
    od_printf("`bright blue`from me.\"\n\r\n\r");
  } else if (amount < level * 25) {
    od_printf("`bright blue`\"Thanks for the tip.  I'll see that you get your money's worth.\"    \n\r");
    od_printf("`dark green`%s spends the entire next dance around the people sitting at your  \n\r", male ? "She" : "He");
    od_printf("`dark green`table.  If you want more, you've got to spend more.\n\r\n\r");
  } else if (amount < level * 100) {
    od_printf("`bright blue`\"Thanks for the tip.  I'll see that you get your money's worth.\"   \n\r");
    od_printf("`dark green`The dancer climbs onto your table and dances just for you.  The whole \n\r");
    od_printf("`dark green`room cheers, but you hardly hear the noise, since you are far \n\r");
    od_printf("`dark green`too busy trying to put gold coins into %s G-string.\n\r\n\r", male ? "her" : "his");
  } else {
    od_printf("`bright blue`\"Thanks for the tip.  Now, I have a tip for you.  You want to really \n\r");
    od_printf("`bright blue`impress a %s?  Try giving %s flowers. \"\n\r\n\r", male ? "girl" : "guy", male ? "her" : "him");
  }
  Pause();
}

// g_rand(2) == 1 adds the silverware and returns 0; otherwise the caller is caught, keeps nothing
// and returns 1 so Table leaves.
int16_t StealSilverware() {
  g_clr_scr();
  if (g_rand(2) == 1) {
    od_printf("`dark green`You're in luck.  `bright white`Garmond `dark green`is outside beating some poor fool\n\r");
    od_printf("`dark green`senseless, and nobody else is looking.  You slip a handful of silver\n\r");
    od_printf("`dark green`forks and spoons into your pack and stroll away whistling.\n\r\n\r");
    AddInventory(0, 0, ITEM_SILVERWARE, 0);  // a full pack swallows it silently
    // Written before the pause, like every gain at this table.
    SavePlayer();
    Pause();
    return 0;
  }
  od_printf("`dark green`No one is looking so you quickly put the silverware in your pocket.\n\r");
  od_printf("`dark green`Just as you stand to leave, a heavy hand lands on your shoulder and \n\r");
  od_printf("`dark green`turns you around.  `bright white`\"We don't take kindly to thieves here,\" \n\r");
  od_printf("`bright white`Garmond `dark green`explains.  `bright white`\"Come back when you learn some manners.\"\n\r\n\r");
  Pause();
  return 1;
}
