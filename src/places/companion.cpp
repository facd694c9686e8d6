// A companion upstairs: her knock and her menu, seducing or carrying her,
// the flowers, gold offered for her services, and the balcony.
#include "places/companion.h"

#include <cstdlib>

#include "host/player_io.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/house_prices.h"
#include "places/room_services.h"
#include "places/flower_bed.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

constexpr int16_t kSeduceCharm = 50;   // more than this seduces
constexpr int16_t kCarryCharm = 100;   // this much carries her off
// OfferGold refuses any offer that passes the purse check but falls below this, before the service
// menu; with the floor at 5, the massage's amount / 5 always adds at least 1.
constexpr int32_t kLeastOffer = 5;
// A flat sum, unlike the level-scaled thresholds in OfferMenu: any offer of at least 10000 shows
// Attack.
constexpr int32_t kAttackOffer = 10000;

// The companion is of the other sex: a male caller (sex 0) meets she and her, and any other value
// meets he and him.
bool Male() { return player.sex == 0; }

// The count is widened to int64_t so the +1 itself cannot overflow before Sat16 turns it back into
// the int16_t field.
void AddLay() { player.lays = Sat16(int64_t{player.lays} + 1); }

// Reads at most nine digits; an empty line gives 0.
int32_t ReadOffer() {
  // Ten bytes hold nine digits and the terminator; nine digits reach at most 999,999,999, below
  // the int32_t limit of 2,147,483,647, so the cast keeps the value.
  char line[10] = {};
  od_input_str(line, 9, '0', '9');
  return static_cast<int32_t>(std::strtol(line, nullptr, 10));
}

// The offer's menu for `amount`: true once a service was bought (or none was
// wanted), false to show the menu again.
bool OfferMenu(int32_t amount) {
  // Which services show depends on the offer and the caller's level, decided once before the menu
  // is drawn; a key for a service not shown reaches the final else and redraws the menu.
  const bool male = Male();
  const int64_t level = player.level;
  const bool massage = player.hit_points < player.max_hit_points;
  const bool attack = amount >= kAttackOffer;
  // Level squared times 4000, computed in long double so the product cannot overflow; at level 5
  // the bar is 5 * 4000 * 5 = 100,000 gold, and the night's bar below is 150,000.
  const bool love = static_cast<long double>(amount) >= static_cast<long double>(level) * 4000.0L * level;
  const bool lay = amount >= HousePrice(level, level, 5000);
  const bool night = static_cast<long double>(amount) >= static_cast<long double>(level) * 6000.0L * level;

  g_clr_scr();
  od_printf("`bright magenta`\"What would you like me to do?\"`dark green`,%s asks.\n\r\n\r", male ? "she" : "he");
  if (massage) od_printf("`bright green`G`dark green`)ive me a massage \n\r");
  od_printf("`bright green`T`dark green`)ake gold from another player\n\r");
  if (attack) od_printf("`bright green`A`dark green`)ttack someone\n\r");
  if (love) od_printf("`bright green`M`dark green`)ake love\n\r");
  if (lay) od_printf("`bright green`L`dark green`)ay someone else\n\r");
  if (night) od_printf("`bright green`S`dark green`)pend the night\n\r");
  od_printf("\n\r`bright green`N`dark green`)othing\n\r");

  char key = GetMenu();
  bool done = true;
  // N and Enter are not paid, and the key of a service not shown is excluded by its flag, so only
  // a service on the menu is checked against the purse; T always is.
  const bool paid_service = (key == 'G' && massage) || key == 'T' || (key == 'A' && attack) ||
                            (key == 'M' && love) || (key == 'L' && lay) || (key == 'S' && night);
  // done stays true here, so a failed payment ends the offer instead of showing the menu again.
  if (paid_service && amount > player.gold) {
    // The offer is checked again as it is paid: while the menu waited,
    // another node's action may have taken gold from the caller.
    g_clr_scr();
    OfferAboveGold();
  } else if (key == 'G' && massage) {
    // Heals a fifth of the offer, capped at the maximum: at 10 of 50 hit points an offer of 100
    // gives 30, and one of 500 gives 50.
    player.hit_points = Sat16(int64_t{player.hit_points} + amount / 5 > player.max_hit_points
                                  ? player.max_hit_points
                                  : int64_t{player.hit_points} + amount / 5);
    player.gold -= amount;  // amount <= gold
    SavePlayer();
    od_printf("`dark green`%s walks over to you and gently begins to massage your neck and \n\r", male ? "She" : "He");
    od_printf("`dark green`shoulders.  You now feel refreshed.  (`bright green`%d`green` of`bright green` %d`green`)\n\r\n\r",
              player.hit_points, player.max_hit_points);
    Pause();
  } else if (key == 'T') {
    // The take, attack and lay branches hand the amount to their own routines; unlike the massage,
    // lovemaking and the night, no gold is taken in this function for them.
    TakeGold(amount);
  } else if (key == 'A' && attack) {
    AttackSomeone(amount);
  } else if (key == 'M' && love) {
    AddLay();
    player.gold -= amount;
    SavePlayer();
    PrintLovemaking();
    Pause();
  } else if (key == 'L' && lay) {
    LaySomeone(amount);
  } else if (key == 'S' && night) {
    RestUp();
    AddLay();
    player.gold -= amount;
    SavePlayer();
    od_printf("`dark green`You enjoy an entire evening of passion.  You think happy thoughts as  \n\r");
    od_printf("`dark green`you fall asleep in %s arms.  When you wake up in the morning,  \n\r", male ? "her" : "his");
    od_printf("`dark green`you feel refreshed.  (`bright green`%d`green` of`bright green` %d`green`)\n\r\n\r",
              player.hit_points, player.max_hit_points);
    Pause();
  } else if (key != 'N' && key != '\r') {
    done = false;
  }
  SavePlayer();  // after every key, handled or not
  return done;
}

}  // namespace

void RestUp() {
  // Computed in int32_t so maximum minus current cannot overflow; at or above the maximum nothing
  // changes. At 30 of 50 the heal is l_rand(20). Nothing is saved here; the caller saves.
  const int32_t room_to_heal = int32_t{player.max_hit_points} - player.hit_points;
  if (room_to_heal <= 0) return;
  player.hit_points = Sat16(int64_t{player.hit_points} + l_rand(room_to_heal));
}

void PrintLovemaking() {
  const bool male = Male();
  od_printf("`dark green`You find the offer too tempting to resist.  You practically run to the  \n\r");
  od_printf("`dark green`bed where you have the most thrilling fifteen minutes of your \n\r");
  od_printf("`dark green`life.  After all, %s is a working %s, and `red`Vorna`green` is sending many more  \n\r",
            male ? "she" : "he", male ? "girl" : "guy");
  od_printf("`dark green`customers this way.  \n\r");
}

// Returns 1 when the caller left by jumping off the balcony and 0 when he walked out the door;
// only leaving by the door after she ran off leads to Garmond's fight.
int16_t GirlVisit() {
  const bool male = Male();
  const char* her = male ? "her" : "him";
  // Once set, by seducing or by carrying her, the Seduce and Carry options are no longer shown and
  // C is ignored.
  int16_t seduced = 0;
  bool alone = false;
  for (;;) {
    g_clr_scr();
    if (!alone) {
      od_printf("`dark green`You enter a sparsely decorated room.  It is empty save for a bed in the \n\r");
      od_printf("`dark green`in the middle of the floor.  As you sit down to relax, you hear a  \n\r");
      od_printf("`dark green`knock at the door.  You open the door to find a %s. \n\r",
                male ? "pretty young woman" : "handsome young man");
      od_printf("`dark green`What do you do? \n\r\n\r");
      od_printf("`bright green`O`dark green`)ffer gold \n\r");
      if (!seduced) {
        od_printf("`bright green`S`dark green`)educe\n\r");
        od_printf("`bright green`C`dark green`)arry %s to bed\n\r", her);
      }
      // Flowers are offered only while the pack holds ITEM_FLOWERS, and the slot is looked up
      // again when G is pressed.
      if (CheckInventoryItem(ITEM_FLOWERS) >= 0) od_printf("`bright green`G`dark green`)ive %s flowers\n\r", her);
    } else {
      od_printf("`dark green`Now you are all alone in the room.  What do you do?\n\r\n\r");
    }
    od_printf("`bright green`W`dark green`)alk to the balcony\n\r");
    od_printf("\n\r`bright green`L`dark green`)eave room\n\r");

    char key = GetMenu();
    if (key == 'L' || key == '\r') break;
    g_clr_scr();
    if (key == 'O') {
      OfferGold();
    } else if (key == 'S') {
      // Seduction needs charm above 50; a second try after a success gets the failure text.
      if (player.charm > kSeduceCharm && !seduced) {
        AddLay();
        seduced = 1;
        SavePlayer();
        od_printf("`dark green`%s is so impressed with your bedroom manner, that %s offers you %s services\n\r",
                  male ? "She" : "He", male ? "she" : "he", male ? "her" : "his");
        od_printf("`dark green`for free!  This is definitely a great day!\n\r\n\r");
      } else {
        od_printf("`dark green`You do your best to woo the %s, but to no avail ... \n\r\n\r",
                  male ? "lovely maiden" : "handsome stud");
      }
      Pause();
    } else if (key == 'G') {
      int16_t slot = CheckInventoryItem(ITEM_FLOWERS);
      if (slot >= 0) GiveGirlFlowers(slot);
    } else if (key == 'C' && !seduced) {
      // A failed carry (return 1) makes her run out, and from then on the room is drawn as empty.
      if (CarryGirl(seduced) == 1) alone = true;
    } else if (key == 'W') {
      // The jump skips the Garmond fight below, because the caller is already out of the house.
      if (Balcony() == 1) return 1;
    }
  }
  // Leaving by the door after she ran off costs a fight with Garmond, which is saved afterwards.
  if (alone) {
    g_clr_scr();
    od_printf("`dark green`You leave the room only to find Garmond waiting for you at the top of the\n\r");
    od_printf("`dark green`stairs.  You try to explain what happened, but Garmond is not in the mood \n\r");
    od_printf("`dark green`to listen.  Maybe you shouldn't have forced yourself upon the girl!\n\r\n\r");
    Pause();
    FightGarmond(1);
    SavePlayer();
  }
  return 0;
}

int16_t CarryGirl(int16_t& seduced) {
  const bool male = Male();
  g_clr_scr();
  // Carrying needs charm of at least 100, against more than 50 to seduce; success sets the
  // caller's seduced flag through the reference and returns 0, and failure returns 1.
  if (player.charm >= kCarryCharm) {
    AddLay();
    seduced = 1;
    SavePlayer();
    od_printf("`dark green`You quite literally sweep %s off %s feet and carry %s to the bed.  There \n\r",
              male ? "her" : "him", male ? "her" : "his", male ? "her" : "him");
    od_printf("`dark green`you enjoy an exquisite evening.\n\r\n\r");
    Pause();
    return 0;
  }
  od_printf("`dark green`%s resists your bold attempts to carry %s off to bed and runs out of the \n\r",
            male ? "She" : "He", male ? "her" : "him");
  od_printf("`dark green`room.  %s looked pretty pissed off. \n\r\n\r", male ? "She" : "He");
  Pause();
  return 1;
}

void GiveGirlFlowers(int16_t slot) {
  const bool male = Male();
  // The price depends on the caller's level through HouseFactorPrice; a caller short of it gets
  // only thanks and still loses the flowers.
  const int32_t price = HouseFactorPrice(player.level, 1250.0, player.level);
  if (player.gold < price) {
    od_printf("%s replies,`bright magenta`\"Thanks for the flowers.\"  \n\r", male ? "She" : "He");
    RemoveInventorySlot(slot);  // the flowers are gone in every case, written at once
    SavePlayer();
    Pause();
    return;
  }
  od_printf("`dark green`You offer %s the lovely bouquet of flowers that you picked ouside.   \n\r", male ? "her" : "him");
  od_printf("`bright magenta`\"How thoughtful!\" `dark green`%s exclaims. `bright magenta`\"As a reward, I will spend the night\n\r",
            male ? "she" : "he");
  od_printf("`bright magenta`with you for the bargain rate of %ld gold.\" \n\r", static_cast<long>(price));
  od_printf("`dark green`Do you agree (`bright green`Y`green`/`bright green`n`green`)? ");
  // Only Y buys; any other key, Enter included, declines and still costs the flowers.
  const char key = GetMenu();
  // The price is checked again as it is paid: while the caller answered,
  // another node's action may have taken gold from him.
  const bool short_of_it = key == 'Y' && player.gold < price;
  const bool bought = key == 'Y' && !short_of_it;
  if (bought) {
    player.gold -= price;  // price <= gold
    AddLay();
  }
  // The flowers are gone in every case.  The pack is written before the
  // purse: a node stopped between the two has lost them, never paid and kept
  // them.
  RemoveInventorySlot(slot);
  WritePlayerInfo(player, player.account, kPlayerFile, WriteOrder::kSideFirst);
  if (bought) {
    od_printf("`dark green`%s closes the door and slowly walks toward the bed.  You can't help  \n\r", male ? "She" : "He");
    od_printf("`dark green`but think that the flowers were worth the risk  \n\r");
  } else if (short_of_it) {
    od_printf("\n\r`bright magenta`\"What are you trying to pull?  You only have `magenta`%ld`bright magenta` gold!\"  \n\r",
              static_cast<long>(player.gold));
  } else {
    od_printf("`dark green`OK, but it's your loss ...  \n\r");
  }
  Pause();
}

void OfferGold() {
  // With no gold, or a negative purse, she refuses before asking for an amount.
  if (player.gold <= 0) {
    od_printf("`bright magenta`\"Sorry, but you don't have any gold. \" \n\r\n\r");
    Pause();
    return;
  }
  int32_t amount = 0;
  for (;;) {
    g_clr_scr();
    od_printf("`dark green`%s asks, `bright magenta`\"How much gold did you have in mind?\" `dark green`",
              Male() ? "She" : "He");
    amount = ReadOffer();
    // An empty line or 0 cancels; an amount above the purse is refused and asked for again, so the
    // loop ends only with an amount not above the purse.
    if (amount == 0) return;
    if (amount <= player.gold) break;
    od_printf("`bright magenta`\"What are you trying to pull?  You only have `magenta`%ld`bright magenta` gold!\"  \n\r",
              static_cast<long>(player.gold));
    Pause();
  }
  g_clr_scr();
  if (amount < kLeastOffer) {
    od_printf("`bright magenta`\"That won't buy much of anything!\"\n\r");
    Pause();
    return;
  }
  // OfferMenu returns false for keys it does not handle, so the same amount stays on offer until a
  // service is bought, payment fails, or N or Enter is chosen.
  while (!OfferMenu(amount)) {
  }
}

int16_t Balcony() {
  for (;;) {
    g_clr_scr();
    od_printf("`dark green`You walk out onto the balcony overlooking the courtyard and `bright red`V`red`orna's`green` flowers.\n\r");
    od_printf("`dark green`It is really an awe inspiring sight, and you notice it is a long way down.\n\r");
    od_printf("`dark green`What do you do? \n\r\n\r");
    od_printf("`bright green`J`dark green`)ump off \n\r");
    od_printf("`bright green`G`dark green`)o back in\n\r");
    char key = GetMenu();
    g_clr_scr();
    if (key == 'G' || key == '\r') return 0;
    if (key == 'J') {
      od_printf("`dark green`You escaped from Vorna's, but not entirely unscathed.  You really didn't\n\r");
      od_printf("`dark green`expect to jump off of a balcony without getting hurt did you?\n\r\n\r");
      Pause();
      // The fall costs something only above 1 hit point, so g_rand always gets at least 1; at 1 or
      // fewer, hit points stay as they are.
      if (player.hit_points > 1) player.hit_points = static_cast<int16_t>(player.hit_points - g_rand(static_cast<int16_t>(player.hit_points - 1)));
      SavePlayer();  // the fall is written at once
      return 1;
    }
    // Y is not on the menu: it prints a yodel and the balcony is shown again, and any other key
    // just redraws it.
    if (key == 'Y') {
      od_printf("`dark green`Yodle - la - he hoooooooo....... \n\r\n\r");
      Pause();
    }
  }
}
