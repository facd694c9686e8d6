// The caller's pack: twenty slots of item number and uses in his record, the
// helpers scenes use to find, add and remove items, and the inventory menu.
#pragma once

#include <cstdint>

constexpr int INVENTORY_SLOTS = 20;

// Special items the scenes use.
constexpr int16_t ITEM_HEALING_POTION = -6;
constexpr int16_t ITEM_GREATER_HEALING_POTION = -7;
constexpr int16_t ITEM_SNAKE_SCALES = -13;
constexpr int16_t ITEM_FLOWERS = -14;
constexpr int16_t ITEM_SILVERWARE = -15;

// The first slot (0..19) holding `item`, or -1.
int16_t CheckInventoryItem(int16_t item);

// Puts `item` with `uses` into the first empty slot.  1 when added; 0 when the
// pack is full or the item's record cannot be read (nothing changes then).
// An item whose record has 0 uses gives its bonuses once, as it is added.
// drop_allowed and place are 0 for every caller in this module.
int16_t AddInventory(int16_t drop_allowed, int16_t place, int16_t item, int16_t uses);

// Empties `slot` (item number and uses 0).  Slots outside 0..19 are ignored.
void RemoveInventorySlot(int16_t slot);

// Removes the first slot holding `item`; 1 when one was found.
int16_t RemoveInventoryItem(int16_t item);

// The inventory menu; opened from the trail as DropInventory(0, 0, 0).
// Returns 0 when the caller leaves it.
int16_t DropInventory(int16_t drop_allowed, int16_t place, int16_t shop);

// Prints gold, gems and the twenty slots.
void DisplayInventory();

// Shows an item's picture and description.
void ViewObject(int16_t item);

// Uses the item in `slot` (also the fight's healing potions).
void UseObject(int16_t slot);

// 1 when a special object refuses to be used now, 0 to go on.
int16_t UseSpecialObject(int16_t item);
