// The blind beggar by the sign: a large enough gift buys a bunch of flowers
// from the bed, a smaller one a warning about Garmond.
#include "host/state.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "places/gift.h"
#include "places/place_screen.h"
#include "places/trail.h"
#include "ui/menus.h"

void Beggar() {
  ShowPlace("VORN0002");
  od_printf("\n\r`dark green`How many of your `bright green`%ld`dark green` coins do you give to the "
            "beggar (0 cancels)?`bright green` ",
            static_cast<long>(player.gold));
  const int32_t gift = TakeGift();
  if (gift == 0) return;
  // The gift and what it buys are on disk before the beggar answers.
  const bool generous = GenerousGift(gift);
  if (generous) AddInventory(0, 0, ITEM_FLOWERS, 0);
  SavePlayer();
  if (generous) {
    od_printf("`dark green`The beggar is extremely pleased with the large gift you have given him.  He\n\r");
    od_printf("`dark green`quickly gets up and walks towards the flower bed.  He returns with a\n\r");
    od_printf("`dark green`handful of beautiful flowers for you.\n\r\n\r");
  } else {
    od_printf("`dark green`The beggar thanks you for the gift and gives you this warning: `bright yellow`\"Be\n\r");
    od_printf("respectful of this house or `bright white`Garmond`bright yellow` will bury you in the flower bed.  That\n\r");
    od_printf("is the secret to their beauty.\"`green`  You reflect on the beggar's words as you\n\r");
    od_printf("decide what to do next.\n\r\n\r");
  }
  Pause();
}
