// The shady figure in the basement: his offers for a fairy, the flowers and
// the silverware; every sale is written at once.
#include "places/shady_figure.h"

#include "host/link_save.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/house_prices.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

bool AgreesToSell() {
  od_printf("`dark green`Do you agree (`bright green`y`green`/`bright green`N`green`)? ");
  char key = GetMenu();
  od_printf("\n\r\n\r");
  return key == 'Y';
}

void RefusedSale() { od_printf("`white`\"Come back when you're willing to sell.\"\n\r\n\r"); }

// Sells the stolen goods in `slot` for `price`: the slot is emptied, the
// gold added and the record written, the pack before the purse, so a node
// stopped between the two writes has lost the goods, never sells them twice.
void SellSlot(int16_t slot, int32_t price) {
  if (!AgreesToSell()) {
    RefusedSale();
    return;
  }
  RemoveInventorySlot(slot);
  player.gold = AddGold(player.gold, price);
  WritePlayerInfo(player, player.account, kPlayerFile, WriteOrder::kSideFirst);
  od_printf("`white`\"A splendid bargain.\"\n\r\n\r");
}

}  // namespace

void ShadyFigure() {
  for (;;) {
    ShowHouseScreen("VORN0017", 1);
    od_printf("`dark green`You walk over to the man and immediately feel intimidated by his manner.\n\r");
    od_printf("`dark green`His face is hidden in the shadow of his hood, and his hands never stray\n\r");
    od_printf("`dark green`far from the dagger at his belt.\n\r");
    od_printf("`dark green`What do you do? \n\r\n\r");
    if (yolm.fairy == 1) od_printf("`bright green`A`dark green`)sk if he wants your fairy\n\r");
    if (CheckInventoryItem(ITEM_FLOWERS) >= 0) od_printf("`bright green`G`dark green`)ive him the stolen flowers\n\r");
    if (CheckInventoryItem(ITEM_SILVERWARE) >= 0) od_printf("`bright green`S`dark green`)ell your stolen silverware\n\r");
    od_printf("`bright green`T`dark green`)ry to talk to him\n\r");
    od_printf("\n\r`bright green`Q`dark green`)uietly slip away\n\r\n\r");

    char key = GetMenu();
    g_clr_scr();
    od_printf("\n\r\n\r");
    const int32_t goods_price = HousePrice(player.level, player.level, 100);
    if (key == 'Q' || key == '\r') return;
    if (key == 'A' && yolm.fairy == 1) {
      od_printf("`white`\"A fairy is a valuable ally, if you can keep her under control.  I'll give\n\r");
      od_printf("`white`you `bright white`%ld `white`gold for your fairy.\"\n\r\n\r",
                static_cast<long>(HousePrice(player.level, player.level, 5000)));
      if (AgreesToSell()) {
        // The fairy leaves the link file before the gold reaches the record:
        // a node stopped between the two has lost her, never sells her twice.
        yolm.fairy = 0;
        SaveLinkFile();
        player.gold = AddGold(player.gold, HousePrice(player.level, player.level, 5000));
        SavePlayer();
        od_printf("`dark green`The shady figure places your fairy in a small wooden cage.  You feel\n\r");
        od_printf("`dark green`a pang of guilt as she beats her tiny fists against the bars, but the\n\r");
        od_printf("`dark green`gold in your hand soon makes you forget her.\n\r\n\r");
      } else {
        RefusedSale();
      }
    } else if (key == 'G' && CheckInventoryItem(ITEM_FLOWERS) >= 0) {
      od_printf("`white`\"These flowers have powerful medicinal properties.  I'll give you \n\r");
      od_printf("`bright white`%ld`white` gold for your flowers.\"\n\r\n\r", static_cast<long>(goods_price));
      SellSlot(CheckInventoryItem(ITEM_FLOWERS), goods_price);
    } else if (key == 'S' && CheckInventoryItem(ITEM_SILVERWARE) >= 0) {
      od_printf("`white`\"Silverware made of real silver, a valuable item indeed.  I'll give\n\r");
      od_printf("`white`you `bright white`%ld `white`gold for your silverware.\"\n\r\n\r", static_cast<long>(goods_price));
      SellSlot(CheckInventoryItem(ITEM_SILVERWARE), goods_price);
    } else if (key == 'T') {
      od_printf("`white`\"Come back when you have something I'm interested in.\"\n\r\n\r");
    } else {
      continue;  // a key whose condition fails redraws without a pause
    }
    Pause();
  }
}
