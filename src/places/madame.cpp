// Madame Vorna in the parlor: her menu, renting rooms, the flowers, the job
// with its customer upstairs (house_state.h), and her questions.
#include "places/madame.h"

#include <strings.h>

#include <cassert>
#include <cmath>

#include "host/player_io.h"
#include "host/random.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/flower_bed.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "places/house_state.h"
#include "places/house_prices.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// The help file that SendHelp searches for each topic typed in QuestionVorna.
constexpr const char* kHelpFile = "VORNHELP.DAT";
// OfferServices compares `offers` with `>`, so counts 0 through 3 still get a job and a count of 4
// or more is turned away.
constexpr int kMaxCustomers = 3;  // after four customers in a run, no more jobs

// Prints one of her replies to a topic she does not know; each ends with a
// blank line.
void UnknownTopic(int draw) {
  // The draw must pick one of the ten replies below; the default case is reached only when
  // assertions are compiled out.
  assert(draw >= 0 && draw < 10);
  switch (draw) {
    case 0: od_printf("`red`\"I'm not familiar with that.\"\n\r\n\r"); break;
    case 1: od_printf("`red`\"Sorry, but I don't know anything about that.\"\n\r\n\r"); break;
    case 2: od_printf("`red`\"Are you sure that has something to do with `bright magenta`Qelvara`red`?\"\n\r\n\r"); break;
    case 3: od_printf("`red`\"You'll have to ask someone else.\"\n\r\n\r"); break;
    case 4: od_printf("`red`\"Maybe one of my employees could help you with that.\"\n\r\n\r"); break;
    case 5: od_printf("`red`\"You don't really want to know about that.\"\n\r\n\r"); break;
    case 6: od_printf("`red`\"Try another topic.\"\n\r\n\r"); break;
    case 7: od_printf("`red`\"I'm sorry, I didn't hear you.  Could you repeat that?\"\n\r\n\r"); break;
    case 8: od_printf("`red`\"No one knows about that.\"\n\r\n\r"); break;
    case 9: od_printf("`red`\"I don't know everything.\"\n\r\n\r"); break;
    default: break;
  }
}

// Sex 0 is male; any other value gets her female wording in the room offer and the job offer.
bool Male() { return player.sex == 0; }

}  // namespace

// The menu is redrawn after every choice returns; only S or Enter leaves, and any other key just
// shows the menu again.
void Madame() {
  for (;;) {
    g_clr_scr();
    od_printf("`dark green`You walk over to join the buzz of people around `red`Vorna.\n\r");
    od_printf("`dark green`Her charm seems to cast a spell over anyone near her.  She \n\r");
    od_printf("`dark green`notices the new arrival to her flock of admirers and asks you, \n\r");
    od_printf("`red`\"What  can I do for you?\"\n\r\n\r");
    od_printf("`bright green`P`dark green`)ay for a room \n\r");
    // The flowers option is listed only while CheckInventoryItem finds a slot, that is, returns 0
    // or more.
    if (CheckInventoryItem(ITEM_FLOWERS) >= 0) od_printf("`bright green`G`dark green`)ive her flowers\n\r");
    od_printf("`bright green`O`dark green`)ffer your services\n\r");
    od_printf("`bright green`Q`dark green`)uestion `red`Vorna\n\r");
    od_printf("\n\r`bright green`S`dark green`)ay goodbye\n\r");
    switch (GetMenu()) {
      case 'P': PayForRoom(0); break;
      case 'G': {
        // The slot is looked up again when G is pressed rather than trusted from the menu, so G
        // with no flowers left does nothing.
        int16_t slot = CheckInventoryItem(ITEM_FLOWERS);
        if (slot >= 0) GiveVornaFlowers(slot);
        break;
      }
      case 'O': OfferServices(); break;
      case 'Q': QuestionVorna(); break;
      case 'S':
      case '\r': return;
      default: break;
    }
  }
}

// Bargain 1 takes the flowers' price, else the full price, and the caller needs strictly more gold
// than that. At level 2 the full price is 2 x 2 x 5000 = 20000, so 20000 gold is refused and 20001
// is enough; the bargain is 2 x 3750 x 2 = 15000.
void PayForRoom(int bargain) {
  int32_t price = bargain == 1 ? BargainRoomPrice(player.level) : RoomPrice(player.level);
  if (!(player.gold > price)) {
    od_printf("`red`You couldn't afford it.\n\r\n\r");
    Pause();
    return;
  }
  // With bargain 1, GiveVornaFlowers has already printed the offer and the question, so only the
  // key is read here.
  if (bargain == 0) {
    g_clr_scr();
    od_printf("`dark green`Vorna responds, `red`\"I can tell that you are a %s of class.  Sure, \n\r",
              Male() ? "man" : "woman");
    od_printf("`red`I'll rent you a room.  It'll be `bright red`%ld `red`for the night.  Of, course, \n\r",
              static_cast<long>(price));
    od_printf("`red`what you do up there is up to you.\"\n\r\n\r");
    od_printf("`dark green`Do you agree (`bright green`y`green`/`bright green`N`green`)? ");
  }
  // Any key other than Y turns the room down, and nothing is paid.
  char key = GetMenu();
  g_clr_scr();
  // The price is checked again as it is paid: while the caller answered,
  // another node's action may have taken gold from him.
  if (key == 'Y' && !(player.gold > price)) {
    od_printf("`red`You couldn't afford it.\n\r\n\r");
    Pause();
    return;
  }
  if (key == 'Y') {
    player.gold -= price;  // more than price is held: no wrap
    // This picks the door upstairs. It overwrites any door set earlier in the run, including a
    // customer's door from OfferServices, since both share `room`.
    room = static_cast<int16_t>(g_rand(5) + 1);
    // `room` is run state kept outside the record, so this write saves only the gold just paid.
    SavePlayer();
    od_printf("`red`A fine decision indeed.  Go upstairs to room #`bright red`%d`red`, and I'll send \n\r", room);
    od_printf("`red`something special up just for you.  I hope you enjoy your stay at \n\r");
    od_printf("`bright red`V`red`orna's `bright red`B`red`oardinghouse.\"\n\r\n\r");
  } else {
    od_printf("`red`\"That's OK.  There are many other activities here at `bright red`V`red`orna's \n\r");
    od_printf("`bright red`B`red`oardinghouse to keep you entertained.  Explore and enjoy.\"\n\r");
  }
  Pause();
}

// The bargain is computed before the flowers are removed and is used both for the draw and for the
// printed offer.
void GiveVornaFlowers(int16_t slot) {
  g_clr_scr();
  int32_t bargain = BargainRoomPrice(player.level);
  // Removing the slot and writing the record come before any outcome, so the flowers are spent
  // even if the caller is then beaten or turns down the room.
  RemoveInventorySlot(slot);  // gone whatever follows, and written at once
  SavePlayer();

  // A caller who cannot pay more than the bargain never gets the offer.
  int outcome = 1;
  while (outcome == 1 && player.gold <= bargain) outcome = g_rand(2);

  // Outcome starts at 1 and is redrawn only while gold is at or below the bargain. A caller with
  // more gold than that always gets the offer, while a poorer one ends at 0 (Garmond) or 2 (polite
  // thanks). At level 2, with a bargain of 15000, holding 15000 gold means no offer and 15001
  // means the offer.
  if (outcome == 0) {
    od_printf("`dark green`Vorna is furious with you.  Her face turns as red as the dress she \n\r");
    od_printf("`dark green`wears.  `red`\"Those are my flowers!  You picked them from my own garden \n\r");
    od_printf("`red`and you dare to hand them back to me?  Garmond!  Please \n\r");
    od_printf("`red`take care of this trash.\"\n\r\n\r");
    Pause();
    FightGarmond(3);
    SavePlayer();  // the fight's outcome is written as soon as it ends
  } else if (outcome == 1) {
    od_printf("`dark green`You offer Vorna the lovely bouquet of flowers that you picked ouside.\n\r");
    od_printf("`red`\"How thoughtful!\" `dark green`she exclaims. `red`\"As a reward, I will rent you a room for the\n\r");
    od_printf("`red`bargain rate of %ld gold.\" \n\r", static_cast<long>(bargain));
    od_printf("`dark green`Do you agree (`bright green`y`green`/`bright green`N`green`)? ");
    // PayForRoom checks gold against the bargain again, because gold may change while the caller
    // decides.
    PayForRoom(1);
  } else {
    od_printf("`red`\"Thank you for the flowers,\" Vorna `dark green`states.  She then places them in\n\r");
    od_printf("`dark green`a vase with hundreds of other flowers.  So much for impressing her.\n\r\n\r");
    Pause();
  }
}

void OfferServices() {
  // In clean mode she refuses before any screen or state changes.
  if (yolm.clean_mode == 1) {
    PromptBox("This YOLM game is running in clean mode, so you may", "not work here.  Press any key",
              "ANY", 0);
    return;
  }
  g_clr_scr();
  // Zero or negative charm is refused; no job state is set.
  if (player.charm <= 0) {
    od_printf("`red`\"So, you want to work for me, huh?\" `dark green`Vorna questions.  `red`\"Well, you will\n\r");
    od_printf("`red`have to find a beauty potion first!  Come back when you are more charming.\"\n\r");
    od_printf("`dark green`Perhaps you should try to build your charm up first.\n\r");
    Pause();
    return;
  }
  od_printf("`red`\"So, you want to work for me, huh?\" `dark green`Vorna questions.  `red`\"Are you sure \n\r");
  od_printf("`red`you want to tarnish your reputation?  This job pays fairly well, but it is \n\r");
  od_printf("`red`not exactly a reputable occupation.\"\n\r");
  od_printf("`dark green`Do you want the job (`bright green`y`green`/`bright green`N`green`)? ");
  char key = GetMenu();
  g_clr_scr();
  // Declining leaves `room` and `offered` as they were.
  if (key != 'Y') {
    od_printf("`red`\"Too, bad.  It's not a bad way to earn a living.\" \n\r\n\r");
  } else if (offers > kMaxCustomers) {
    od_printf("`red`\"I'm afraid you look to worn out for anymore action today.\n\r");
    od_printf("`red`Come see me tomorrow after you have recovered from your experiences.\"\n\r\n\r");
  } else {
    // The job sets only run state, the door and the open offer, so nothing is written to the
    // record here. The pay shown is charm x 100, so charm 25 shows 2500, and player.gold is not
    // changed here.
    room = static_cast<int16_t>(g_rand(5) + 1);
    offered = 1;
    od_printf("`red`\"Good.  I can get a fine price for a %s like you.  Here is `bright red`%ld `red`\n\r",
              Male() ? "handsome guy" : "pretty girl", static_cast<long>(CustomerPay(player.charm)));
    od_printf("`red`gold for your your trouble.  Now, go up to room `bright red`#%d `red`and wait for your customer \n\r",
              room);
    od_printf("`red`to arrive.\"  `dark green`You start thing about your new job.  Getting payed for \n\r");
    od_printf("`dark green`something you would gladly do for free.  The customers are not always \n\r");
    od_printf("`dark green`the ones you would pick yourself, but gold is gold, and a living is a living,\n\r");
    od_printf("`dark green`you know.\n\r\n\r");
  }
  Pause();
}

void QuestionVorna() {
  g_clr_scr();
  od_printf("`red`\"Well, I make it my business to know what's going on in my little corner \n\r");
  od_printf("`red`of the world,\" `dark green`Vorna informs you.  `red`\"What topic would you like \n\r");
  od_printf("`red`information on? \n\r`bright green`");
  char line[71] = {};
  // The text typed here is discarded; only the loop below answers topics.
  od_input_str(line, 70, 32, 127);  // this first answer is not looked up
  od_printf("\n\r\n\r");
  od_printf("\n\r");
  od_printf("`Dark green`A blank line quits.\n\r (NOTE: Pay attention to highlighted words and keep your responses simple)\n\r\n\r");
  for (;;) {
    od_printf("`bright green`:");
    char prompt[71] = {};
    od_input_str(prompt, 70, 32, 128);
    od_printf("`bright red`");
    // An empty line sorts below ten spaces and quits, as does a line of ten or fewer spaces. A
    // line starting with any character above a space sorts higher and is looked up.
    if (strcasecmp(prompt, "          ") <= 0) return;
    // A 0 from SendHelp means the topic was not answered from the help file, so she gives one of
    // her stock replies instead.
    if (SendHelp(prompt, kHelpFile) == 0) {
      UnknownTopic(g_rand(9));
    }
  }
}
