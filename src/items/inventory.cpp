// The caller's pack: finding, adding, removing and using items, the listing,
// the item view and the inventory menu opened from the trail.
#include "items/inventory.h"

#include <cstdio>
#include <cstring>

#include "combat/death.h"
#include "combat/spells.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "items/item_record.h"
#include "kit/od.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"
#include "world/action_queue.h"

namespace {

bool WithGraphics() { return od_control.user_ansi || od_control.user_rip; }

// Slot indices 0..19 are the letters A..T of the listing and menus; every path that takes a slot
// from input or a caller checks it here before indexing item_ids or item_counts.
bool ValidSlot(int16_t slot) { return slot >= 0 && slot < INVENTORY_SLOTS; }

void NothingThere() {
  PromptBox("`green`There is nothing in that position", "`green`Press any key to continue", "ANY",
            0);
}

// One slot of the listing; `second` ends the line.
void ListSlot(int slot, bool second) {
  // Slot 0 gives 'A' and slot 19 gives 'T', the same mapping DropInventory reverses with key -
  // 'A'.
  const char letter = static_cast<char>('A' + slot);
  const int16_t item = player.item_ids[slot];
  if (item != 0) {
    // A record that cannot be read is named as such, never after another item.
    const char* name = GetTreasureData(item) == 1 ? current_treasure.name : "Unknown item";
    // A filled slot is 35 columns wide ("  X) " plus 20 for the name, " (", 2 digits and "
    // Uses)"), the same as an empty one at 5 plus 30, so the second column of the listing lines
    // up.
    od_printf("  `bright green`%c`green`) `bright green`%-20.20s`green` (`bright green`%2.2d`green` Uses)",
              letter, name, player.item_counts[slot]);
  } else {
    od_printf("  `bright green`%c`green`) `bright black`%-30.30s", letter, "Empty");
  }
  // DisplayInventory passes true for odd slots, so slots pair up on ten lines: A with B, C with D,
  // and so on to S with T.
  if (second) od_printf("\n\r");
}

}  // namespace

// Linear scan that returns the lowest matching slot; passing 0 finds the first empty slot, which
// is how AddInventory picks where to put an item.
int16_t CheckInventoryItem(int16_t item) {
  for (int16_t slot = 0; slot < INVENTORY_SLOTS; ++slot)
    if (player.item_ids[slot] == item) return slot;
  return -1;
}

// The first two parameters are unnamed and never read. The free slot is looked up before the
// record is read, so a full pack returns 0 without opening an item file.
int16_t AddInventory(int16_t, int16_t, int16_t item, int16_t uses) {
  if (item == 0) return 0;
  const int16_t slot = CheckInventoryItem(0);
  if (slot < 0) return 0;
  // An item whose record cannot be read is not taken into the pack.
  if (GetTreasureData(item) != 1) return 0;
  player.item_ids[slot] = item;
  player.item_counts[slot] = uses;
  // GetTreasureData has just loaded this item into current_treasure, so the bonuses applied are
  // this item's own. Items with uses are charged only when used (UseObject).
  if (current_treasure.uses == 0) ApplyTreasureBonuses();
  return 1;
}

void RemoveInventorySlot(int16_t slot) {
  if (!ValidSlot(slot)) return;
  player.item_ids[slot] = 0;
  player.item_counts[slot] = 0;
}

int16_t RemoveInventoryItem(int16_t item) {
  const int16_t slot = CheckInventoryItem(item);
  if (slot < 0) return 0;
  RemoveInventorySlot(slot);
  return 1;
}

// Only the two healing potions are checked: at full hit points they are refused with a message.
// Any other item, or a potion when hurt, returns 0 and UseObject goes on.
int16_t UseSpecialObject(int16_t item) {
  if (item == ITEM_HEALING_POTION || item == ITEM_GREATER_HEALING_POTION) {
    if (player.hit_points >= player.max_hit_points) {
      PromptBox("You do not need to use a healing potion.", "Press any key to continue", "ANY", 0);
      return 1;
    }
  }
  return 0;
}

void UseObject(int16_t slot) {
  if (!ValidSlot(slot)) return;
  const int16_t item = player.item_ids[slot];
  // An item whose record cannot be read is not used.
  if (item == 0 || GetTreasureData(item) != 1) return;
  // Negative numbers are SPECIAL.DAT items, and only those pass through UseSpecialObject; the
  // record was read first, so current_treasure already holds this item.
  if (item < 0 && UseSpecialObject(item) == 1) return;
  // A slot with no uses left, such as an item whose record has 0 uses and works while carried, is
  // refused and keeps its slot.
  if (player.item_counts[slot] <= 0) {
    char text[160];
    std::snprintf(text, sizeof text, "The `bright cyan`%s`cyan` may not be used this way.",
                  current_treasure.name);
    PromptBox(text, "Press any key to continue", "ANY", 0);
    return;
  }
  // Any item with at least one hit point die is refused at full health, even when it would also
  // raise other stats.
  if (current_treasure.hit_point_dice >= 1 && player.hit_points >= player.max_hit_points) {
    PromptBox("You are in perfect health, so using that now would be a waste.",
              "Save it for when you are hurt.  Press any key to continue", "ANY", 0);
    return;
  }
  ApplyTreasureBonuses();
  // One use is taken; when it was the last (uses_left 0 or less) the slot is emptied below, so a
  // slot never stays with an item and zero uses after a use.
  player.item_counts[slot] = static_cast<int16_t>(player.item_counts[slot] - 1);
  const int16_t uses_left = player.item_counts[slot];
  if (uses_left <= 0) {
    player.item_ids[slot] = 0;
    player.item_counts[slot] = 0;
  }
  // The use is on disk before its message is shown, the item gone from the
  // pack before its effect is stored.
  WritePlayerInfo(player, player.account, kPlayerFile, WriteOrder::kSideFirst);
  if (uses_left > 0) {
    char text[160];
    // Here uses_left is above 0, so the slot was not cleared and item_counts[slot] still equals
    // uses_left.
    std::snprintf(text, sizeof text,
                  "There are `bright cyan`%d`cyan` uses left.  Press any key to continue",
                  player.item_counts[slot]);
    PromptBox(current_treasure.use_message, text, "ANY", 0);
  } else {
    PromptBox(current_treasure.used_up_message, "Press any key to continue", "ANY", 0);
  }
}

void DisplayInventory() {
  // Gold is cast to long to match %ld whatever the width of the record's gold field.
  od_printf("  `green`You have `bright green`%ld`green` gold pieces and `bright green`%d`green` gems on hand.\n\r\n\r",
            static_cast<long>(player.gold), player.gems);
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) ListSlot(slot, slot % 2 == 1);
}

void ViewObject(int16_t item) {
  // When the record cannot be read nothing is drawn, not even a cleared screen.
  if (GetTreasureData(item) != 1) return;
  g_clr_scr();
  char name[16];
  // The picture number names the screen file, e.g. picture 12 gives "OBJS0012"; eight characters
  // and the terminator fit in the 16-byte buffer.
  std::snprintf(name, sizeof name, "OBJS%4.4d", current_treasure.picture);
  g_send_file(name);
  if (od_control.user_ansi) od_set_cursor(1, 1);
  if (WithGraphics()) {
    // The window covers columns 5..75 and rows 1..7; the six description lines go on rows 2..7 at
    // column 7 and the prompt goes on row 8.
    void* window = od_window_create(5, 1, 75, 7, "You see before you...", 9, 11, 0, 0);
    for (int i = 0; i < 6; ++i) {
      od_set_attrib(3);
      od_set_cursor(2 + i, 7);
      od_print_text(current_treasure.desc_lines[i]);
    }
    od_set_attrib(3);
    od_set_cursor(8, 25);
    od_printf("< Press any key to Continue >");
    od_get_key(true);
    // The window is removed only if it was created; on failure the text was still printed in
    // place.
    if (window != nullptr) od_window_remove(window);
  } else {
    od_printf("`green`You see before you.\n\r\n\r");
    for (const auto& line : current_treasure.desc_lines) {
      od_set_attrib(3);
      od_print_text(line);
      od_printf("\n\r");
    }
    od_set_attrib(3);
    Pause();
  }
}

// All three parameters are ignored. The loop redraws the whole screen after every choice and
// leaves only on Enter, returning 0.
int16_t DropInventory(int16_t, int16_t, int16_t) {
  for (;;) {
    // Each pass first runs any queued action and the Alive check before the pack is drawn again.
    ProcessIGMAction();
    Alive();
    g_clr_scr();
    g_send_file("Empty");
    if (od_control.user_ansi) od_set_cursor(1, 1);
    od_printf("`Dark green`You carefully open your pack to examine your belongings.\n\r");
    od_printf("`Dark green`The following items are found (to see a description, choose that letter):\n\r\n\r");
    DisplayInventory();
    od_printf("\n\r`bright green`1`Dark green`) Use an item\n\r");
    od_printf("`bright green`3`Dark green`) Cast a spell\n\r");
    od_printf("\n\rPress `bright green`<Enter>`Dark green` to Return\n\r");
    od_printf("\n\r");
    const char key = GetMenu();
    // Keys A..T map straight to slots 0..19, so the index is always in range without ValidSlot.
    if (key >= 'A' && key <= 'T') {
      const int16_t slot = static_cast<int16_t>(key - 'A');
      if (player.item_ids[slot] != 0)
        ViewObject(player.item_ids[slot]);
      else
        NothingThere();
    } else if (key == '1') {
      const char which = PromptBox("`green`Use which item (`bright green`A`green` -`bright green` T`green`) ?",
                                   "", "ABCDEFGHIJKLMNOPQRST", 0);
      const int16_t slot = static_cast<int16_t>(which - 'A');
      // The slot is checked again because it comes from the PromptBox return value, which is
      // turned into a slot without further limits.
      if (ValidSlot(slot) && player.item_ids[slot] != 0)
        UseObject(slot);
      else
        NothingThere();
    } else if (key == '3') {
      // Any key other than A..T, 1, 3 or Enter just redraws the menu.
      CastSpell();
    } else if (key == '\r' || key == '\n') {
      return 0;
    }
  }
}
