// Flowers in the caller's pack, by slot.  Flowers have no bonuses and no uses,
// so a bunch is just its item number in a free slot.
#include "places/flowers.h"

#include "host/state.h"

bool AddFlowers() {
  for (int16_t i = 0; i < 20; ++i) {
    if (player.item_ids[i] == 0) {
      player.item_ids[i] = kFlowersItem;
      player.item_counts[i] = 0;
      return true;
    }
  }
  return false;
}

int16_t FlowerSlot() {
  for (int16_t i = 0; i < 20; ++i)
    if (player.item_ids[i] == kFlowersItem) return i;
  return -1;
}

void GiveAwayFlowers(int16_t slot) {
  if (slot < 0 || slot >= 20) return;
  player.item_ids[slot] = 0;
  player.item_counts[slot] = 0;
}
