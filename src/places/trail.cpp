// The trail: the main menu outside the boardinghouse, the joke at the sign and
// the journey back past the old woman, who takes the caller's flowers.
#include "places/trail.h"

#include "combat/death.h"
#include "host/player_io.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/boardinghouse.h"
#include "places/flower_bed.h"
#include "places/gypsy.h"
#include "places/place_screen.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/presence.h"
#include "world/telegram.h"

namespace {

// Until SetTrailLinks runs, information is null, which Title checks before calling, and
// kordrum_form is false, so Enter does not leave.
TrailLinks links{nullptr, false};

// Only draws; Title reads the key, and it still acts on P, which is not listed.
void ShowTrail() {
  ShowPlace("VORN0001");
  od_printf("`Dark green`You walk along the well formed path for several minutes, passing the old\n\r");
  od_printf("`Dark green`gypsy's trailer and arriving just outside the infamous boardinghouse.\n\r");
  od_printf("`Dark green`A blind man is sitting on a large boulder across from the sign pointing to\n\r");
  od_printf("`Dark green`Vorna's.  He apparently heard you coming up the trail, and extends his cup\n\r");
  od_printf("`Dark Green`asking: \n\r");
  od_printf("`bright yellow`\"If you can afford the pleasures of this house, can you not give me just a\n\r");
  od_printf("few coins?\"\n\r\n\r");
  od_printf("`bright green`C`Dark green`)heck your inventory\n\r");
  od_printf("`bright green`E`Dark green`)nter `bright red`V`dark red`orna's `bright red`B`dark red`oardinghouse\n\r");
  od_printf("`bright green`G`Dark green`)ather some flowers\n\r");
  od_printf("`bright green`I`Dark green`)nformation\n\r");
  od_printf("`bright green`O`Dark green`)n-line Players List\n\r");
  od_printf("`bright green`S`Dark green`)hare a few coins with the beggar\n\r");
  od_printf("`bright green`T`Dark green`)elegram\n\r");
  od_printf("`bright green`V`Dark green`)isit `Bright blue`Minerva's`dark green` Trailer\n\r");
  od_printf("`bright green`Y`Dark green`)our information\n\r\n\r");
  od_printf("`bright green`J`Dark green`)ourney back\n\r");
}

// Reached only through Title's P key, which also ends the trail loop so the journey back follows.
void RelieveAtTheSign() {
  g_clr_scr();
  od_printf("`Bright Green`Whizzz....\n\r");
  od_printf("\n\r`Dark Green`You feel refreshed after taking a leak on the sign.  However, you should\n\r");
  od_printf("`Dark Green`have stood on the other side since your shoes are wet and the bouncer has\n\r");
  od_printf("`Dark Green`spotted you!  You quickly do up your clothes, grab your armor and run...\n\r\n\r");
  Pause();
}

// The old woman at the fork takes the first bunch of flowers; the record is
// written when the caller had flowers, whatever he answers.
void JourneyBack() {
  // The first flowers slot; a caller without flowers skips the scene and nothing is written here.
  const int16_t slot = CheckInventoryItem(ITEM_FLOWERS);
  if (slot < 0) return;
  g_clr_scr();
  od_printf("`Dark Green`You start walking along the trail leading back to the Kordrum.  As you \n\r");
  od_printf("`Dark Green`approach the fork leading to Minerva's trailer you notice an elderly woman\n\r");
  od_printf("`Dark Green`sitting in the shade.  \n\r\n\r");
  od_printf("`green`Do you give her your flowers (`bright green`Y`green`/`bright green`n`green`)? ");
  // Only N declines; Y or Enter gives the flowers, matching the capital Y in the prompt.
  if (od_get_answer("YN\r") != 'N') {
    od_printf("\n\r\n\r`dark green`Without a second thought, you stop and give her the\n\r");
    od_printf("`Dark Green`flowers you have been carrying.  She is extremely happy that someone\n\r");
    od_printf("`Dark Green`cares enough to even notice her, let alone hand her such beautiful flowers.\n\r");
    od_printf("`Dark Magenta`\"May the spirits look over you and keep you forever beautiful.\n\r");
    od_printf("`Dark Green`Even though you are not quite sure what she means, you thank her politely\n\r");
    od_printf("`Dark Green`and continue your journey.\n\r");
    od_printf("`Dark Green`\n\r");
    // Charm stops at INT16_MAX instead of wrapping negative.
    if (player.charm < INT16_MAX) ++player.charm;
    RemoveInventorySlot(slot);
    // Given, and written before the pause: the pack before the charm, so a
    // node stopped between the two has lost the flowers, never kept them.
    WritePlayerInfo(player, player.account, kPlayerFile, WriteOrder::kSideFirst);
    Pause();
    return;
  }
  // Declining also writes the record, without a pause.
  SavePlayer();
}

}  // namespace

void SetTrailLinks(const TrailLinks& l) { links = l; }

void Title() {
  // ProcessIGMAction and Alive run at the top of every pass, so they run again each time a
  // sub-place returns.
  for (bool leaving = false; !leaving;) {
    ProcessIGMAction();
    Alive();
    ShowTrail();
    switch (GetMenu()) {
      case 'C':
        DropInventory(0, 0, 0);
        break;
      case 'E':
        Boardinghouse();
        break;
      case 'G':
        GatherFlowers();
        break;
      case 'I':
        if (links.information != nullptr) links.information();
        Pause();
        break;
      case 'O':
        ListOnLine();
        Pause();
        break;
      case 'S':
        Beggar();
        break;
      case 'T':
        SendTelegram();
        break;
      case 'V':
        VisitGypsy();
        break;
      case 'Y':
        PlayersInfo(player);
        break;
      case 'P':
        RelieveAtTheSign();
        // P leaves like J, after the scene at the sign.
        leaving = true;
        break;
      case 'J':
        leaving = true;
        break;
      case '\r':
        // Enter leaves only in the Kordrum form; otherwise the menu redraws.
        leaving = links.kordrum_form;
        break;
      default:
        break;
    }
  }
  // Runs on every exit (J, P, or Enter in the Kordrum form), so a caller with flowers always meets
  // the old woman.
  JourneyBack();
}
