// The pack: the item file reader, adding into the first empty slot, a full
// pack, using an item to its last use, and the refusals.
#include <gtest/gtest.h>

#include "combat/caller_fixture.h"
#include "items/inventory.h"
#include "items/item_record.h"

namespace {

using Pack = CallerTest;

// Encodes one item record and checks fixed byte offsets; then decodes and re-encodes it so the
// whole record, not only named fields, must survive the round trip.
TEST(ItemRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
  TreasureRecord t = Item("Silver Spoon", 2);
  t.picture = 0x0102;
  t.value_gold = -2;
  t.experience_dice = 7;
  t.defense_dice = -3;
  uint8_t bytes[TREASURE_RECORD_SIZE];
  encode_treasure(t, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes)), "Silver Spoon");
  EXPECT_EQ(bytes[31], 'A');                       // first description line
  EXPECT_EQ(bytes[511], 'Y');                      // use message
  EXPECT_EQ(bytes[671], 0x02);                     // picture, little-endian
  EXPECT_EQ(bytes[672], 0x01);
  // Value -2 is stored as a four-byte little-endian signed number, FE FF FF FF, so the low byte at
  // 675 is 0xFE and the high byte at 678 is 0xFF.
  EXPECT_EQ(bytes[675], 0xFE);                     // value -2
  EXPECT_EQ(bytes[678], 0xFF);
  EXPECT_EQ(bytes[683], 2);                        // uses
  EXPECT_EQ(bytes[685], 0xFD);                     // defence dice -3
  EXPECT_EQ(bytes[699], 7);                        // experience dice
  // Comparing the re-encoded bytes with the first encoding also checks every byte no field
  // assertion touched.
  TreasureRecord back{};
  decode_treasure(bytes, back);
  uint8_t again[TREASURE_RECORD_SIZE];
  encode_treasure(back, again);
  EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
}

// Item -6 is a negative number, read here as the healing potion; a successful read returns 1 and
// fills current_treasure.
TEST_F(Pack, ReaderFindsRecordsAndRefusesNumbersOutsideTheFile) {
  EXPECT_EQ(GetTreasureData(-6), 1);
  EXPECT_STREQ(current_treasure.name, "Healing Potion");
  // 33 is past the 32 records, 0 names no item, TREASURE.DAT is missing.
  for (int16_t item : {int16_t{-33}, int16_t{0}, int16_t{5}, int16_t{-32768}}) {
    // Each refused number returns 0, including -32768, whose negation does not fit in int16_t.
    EXPECT_EQ(GetTreasureData(item), 0) << item;
    // A failed read must not overwrite current_treasure, so it still holds the potion loaded
    // above.
    EXPECT_STREQ(current_treasure.name, "Healing Potion") << "left as it was";
  }
  EXPECT_NE(sent().find("TREASURE.DAT DOES NOT EXIST"), std::string::npos);
}

// Slots 0 and 2 are filled first, so the first empty slots are 1 and then 3.
TEST_F(Pack, AddsIntoTheFirstEmptySlotAndRefusesWhenFull) {
  Give(0, -20, 1);
  Give(2, -21, 1);
  EXPECT_EQ(AddInventory(0, 0, -14, 0), 1);
  EXPECT_EQ(player.item_ids[1], -14);
  EXPECT_EQ(CheckInventoryItem(-14), 1);
  EXPECT_EQ(AddInventory(0, 0, -14, 0), 1);
  EXPECT_EQ(player.item_ids[3], -14) << "like items never share a slot";
  EXPECT_EQ(CheckInventoryItem(-14), 1) << "the first slot holding it";

  // With every slot holding reagent -17, the pack is full.
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) Give(slot, -17, 1);
  const PlayerRecord before = player;
  EXPECT_EQ(AddInventory(0, 0, -14, 0), 0);
  // Comparing the whole player record bytewise shows that the refusal changed nothing at all.
  EXPECT_EQ(0, std::memcmp(&before, &player, sizeof player));
}

TEST_F(Pack, AnItemWhoseRecordCannotBeReadIsNotAdded) {
  // Item -40 lies past the special records, and a positive number needs TREASURE.DAT, which does
  // not exist in this fixture.
  EXPECT_EQ(AddInventory(0, 0, -40, 1), 0);
  EXPECT_EQ(AddInventory(0, 0, 3, 1), 0);  // no TREASURE.DAT
  EXPECT_EQ(CheckInventoryItem(0), 0) << "every slot still empty";
}

TEST_F(Pack, AnItemCarriedForItsBonusesGivesThemOnceWhenAdded) {
  std::vector<TreasureRecord> items = SpecialItems();
  // Index 13 holds item -14, since item -n is stored at index n-1.
  items[13].charm_dice = 2;  // the flowers (-14) charm their carrier
  WriteWholeFile(dir_.file("SPECIAL.DAT"), EncodedItems(items));
  player.charm = 10;
  player.defense = 5;
  ASSERT_EQ(AddInventory(0, 0, -14, 0), 1);
  // Charm rises by a dice roll, so only a range is checked; defence has no dice and must stay at
  // 5.
  EXPECT_GE(player.charm, 10);
  EXPECT_LE(player.charm, 26);
  EXPECT_EQ(player.defense, 5);
  // Adding an item that has uses applies none of its effect, so hit points keep the fixture's 30.
  ASSERT_EQ(AddInventory(0, 0, -6, 3), 1);  // a potion has uses: nothing yet
  EXPECT_EQ(player.hit_points, 30);
}

TEST_F(Pack, UsingToTheLastUseEmptiesTheSlot) {
  player.hit_points = 5;
  player.max_hit_points = 200;
  Give(4, -6, 2);
  // Two keystrokes are queued, one for each of the two UseObject calls below.
  type("  ");
  UseObject(4);
  EXPECT_EQ(player.item_counts[4], 1);
  EXPECT_GT(player.hit_points, 5);
  EXPECT_NE(sent().find("There are 1 uses left."), std::string::npos);
  const int16_t after_first = player.hit_points;
  UseObject(4);
  // The last use clears both the item id and the count of the slot.
  EXPECT_EQ(player.item_ids[4], 0);
  EXPECT_EQ(player.item_counts[4], 0);
  EXPECT_GE(player.hit_points, after_first);
  EXPECT_NE(sent().find("The Healing Potion is gone."), std::string::npos);
}

TEST_F(Pack, RefusalsLeaveTheSlotAlone) {
  struct Case {
    int16_t item, uses, hit_points;
    const char* message;
  } cases[] = {
      {-6, 2, 40, "You do not need to use a healing potion."},
      {-14, 0, 10, "The Flowers may not be used this way."},
      {-17, 0, 10, "The Reagent 17 may not be used this way."},
  };
  for (const Case& c : cases) {
    Give(0, c.item, c.uses);
    player.hit_points = c.hit_points;
    // One keystroke is queued for the single UseObject call.
    type(" ");
    UseObject(0);
    EXPECT_EQ(player.item_ids[0], c.item);
    EXPECT_EQ(player.item_counts[0], c.uses);
    EXPECT_EQ(player.hit_points, c.hit_points);
    EXPECT_NE(sent().find(c.message), std::string::npos) << c.message;
  }
  // Any other item with hit-point dice is refused at full health.
  std::vector<TreasureRecord> items = SpecialItems();
  // Giving item -1 hit-point dice tests the general full-health refusal rather than the potion's
  // own message.
  items[0].hit_point_dice = 1;
  WriteWholeFile(dir_.file("SPECIAL.DAT"), EncodedItems(items));
  Give(0, -1, 3);
  player.hit_points = player.max_hit_points;
  type(" ");
  UseObject(0);
  EXPECT_EQ(player.item_counts[0], 3);
  EXPECT_NE(sent().find("You are in perfect health"), std::string::npos);
}

TEST_F(Pack, DieRollCountsAndSigns) {
  // A zero dice count gives 0 whatever the number of sides.
  EXPECT_EQ(DieRoll(0, 50), 0);
  for (int i = 0; i < 200; ++i) {
    // A negative count gives a negative total: two dice of up to 8 give a total from -16 to 0.
    const int16_t down = DieRoll(-2, 8);
    EXPECT_GE(down, -16);
    EXPECT_LE(down, 0);
  }
  EXPECT_EQ(DieRoll(-32768, 0), 0) << "the largest count is taken whole";
}

TEST_F(Pack, ListingNamesFilledSlotsAndShowsEmptyOnes) {
  Give(0, -6, 2);
  Give(3, -14, 0);
  player.gold = 1234;
  player.gems = 5;
  DisplayInventory();
  const std::string out = sent();
  EXPECT_NE(out.find("1234"), std::string::npos);
  // The item name is padded to 20 characters: "Healing Potion" is 14 characters plus 6 spaces.
  EXPECT_NE(out.find("Healing Potion      "), std::string::npos);
  EXPECT_NE(out.find("(02 Uses)"), std::string::npos);
  // Slot 3 is labelled with the fourth letter, D.
  EXPECT_NE(out.find("D) "), std::string::npos);
  size_t empties = 0;
  for (size_t at = out.find("Empty"); at != std::string::npos; at = out.find("Empty", at + 1))
    ++empties;
  // Two slots are filled, so 18 slots are shown as Empty.
  EXPECT_EQ(empties, 18u);
}

}  // namespace
