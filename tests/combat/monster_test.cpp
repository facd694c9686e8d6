// Monsters: the 758-byte record, loading and scaling from a small area file,
// the fallbacks to the default monster, and the default monster itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "caller_fixture.h"
#include "combat/monster.h"

namespace {

MonsterRecord Beast(const char* name, int16_t hp) {
  MonsterRecord m{};
  std::snprintf(m.name, sizeof m.name, "%s", name);
  std::snprintf(m.desc_lines[0], sizeof m.desc_lines[0], "A %s of the woods.", name);
  std::snprintf(m.killed_message, sizeof m.killed_message, "The %s falls.", name);
  std::snprintf(m.weapon_name, sizeof m.weapon_name, "Teeth");
  m.screen_number = 3;
  m.level = 1;
  m.hit_points = m.max_hit_points = hp;
  m.defense = 50;
  m.strength = 40;
  m.gold = 1000;
  m.gems = 4;
  m.experience = 200;
  m.reserved = 0x1234;
  return m;
}

// An area file: six tier counts, then the records.
std::string AreaFile(const std::vector<int16_t>& counts, const std::vector<MonsterRecord>& beasts) {
  std::string bytes;
  for (int16_t c : counts) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  for (const MonsterRecord& m : beasts) {
    uint8_t buf[MONSTER_RECORD_SIZE];
    encode_monster(m, buf);
    bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
  }
  return bytes;
}

using Monsters = CallerTest;

TEST(MonsterRecord, FieldsSitAtTheirOffsets) {
  MonsterRecord m = Beast("Wolf", 0x0102);
  m.sex = 5;
  m.gold = -2;
  uint8_t b[MONSTER_RECORD_SIZE];
  encode_monster(m, b);
  EXPECT_STREQ(reinterpret_cast<char*>(b), "Wolf");
  EXPECT_EQ(b[31], 5);
  EXPECT_EQ(b[32], 'A');
  EXPECT_EQ(b[512], 'T');
  EXPECT_EQ(b[672], 3);
  EXPECT_EQ(b[676], 0x02);
  EXPECT_EQ(b[677], 0x01);
  EXPECT_STREQ(reinterpret_cast<char*>(b + 680), "Teeth");
  EXPECT_EQ(b[746], 0xFE);
  EXPECT_EQ(b[749], 0xFF);
  EXPECT_EQ(b[756], 0x34);
  MonsterRecord back{};
  decode_monster(b, back);
  uint8_t again[MONSTER_RECORD_SIZE];
  encode_monster(back, again);
  EXPECT_EQ(0, std::memcmp(b, again, sizeof b));
}

TEST_F(Monsters, LoadedFromItsTierAndScaled) {
  WriteWholeFile(dir_.file("FOREST.MON"),
                 AreaFile({2, 1, 0, 0, 0, 1}, {Beast("Wolf", 100), Beast("Boar", 100),
                                               Beast("Troll", 100), Beast("Wyrm", 100)}));
  for (unsigned seed = 1; seed <= 30; ++seed) {
    vornas_srand(seed);
    ASSERT_EQ(MakeMonster(2, 1), 1);
    // Tier 2 starts after the two of tier 1; the draw may reach the next record.
    EXPECT_TRUE(std::string(monster.name) == "Troll" || std::string(monster.name) == "Wyrm");
    EXPECT_GE(monster.max_hit_points, 80);
    EXPECT_LE(monster.max_hit_points, 120);
    EXPECT_EQ(monster.hit_points, monster.max_hit_points);
    EXPECT_GE(monster.defense, 40);
    EXPECT_LE(monster.defense, 60);
    EXPECT_GE(monster.gold, 0);
    EXPECT_LE(monster.gold, 1000);
    EXPECT_LE(monster.gems, 4);
    EXPECT_EQ(monster.reserved, 0x1234);
  }
}

TEST_F(Monsters, FallBackToTheDefaultMonster) {
  // Missing file: a message, except for the board's own monsters (area 8).
  EXPECT_EQ(MakeMonster(3, 2), 0);
  EXPECT_STREQ(monster.name, "Bekkah");
  EXPECT_NE(sent().find("CAVE.MON DOES NOT EXIST"), std::string::npos);
  EXPECT_EQ(MakeMonster(3, 8), 0);
  EXPECT_EQ(sent().find("DOES NOT EXIST"), std::string::npos);
  // A draw past the end of the file counts as missing; so does a short header.
  WriteWholeFile(dir_.file("RIVER.MON"), AreaFile({0, 0, 0, 0, 0, 30}, {Beast("Eel", 10)}));
  int defaults = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    vornas_srand(seed);
    defaults += MakeMonster(9, 3) == 0;
    EXPECT_TRUE(std::string(monster.name) == "Eel" || std::string(monster.name) == "Bekkah");
  }
  EXPECT_GT(defaults, 0);
  WriteWholeFile(dir_.file("OCEAN.MON"), std::string(5, '\0'));
  EXPECT_EQ(MakeMonster(1, 5), 0);
}

TEST_F(Monsters, TheDefaultMonster) {
  vornas_srand(3);
  DefaultMonster(2);
  EXPECT_STREQ(monster.name, "Bekkah");
  EXPECT_STREQ(monster.weapon_name, "Fangs and Claws");
  EXPECT_STREQ(monster.armour_name, "Thick Fur Coat");
  EXPECT_STREQ(monster.killed_message, "The monster curls up and dies...");
  EXPECT_STREQ(monster.desc_lines[5], "We will have more info here later on!");
  EXPECT_EQ(monster.desc_lines[1][0], '\0');
  EXPECT_GE(monster.screen_number, 1);
  EXPECT_LE(monster.screen_number, 5);
  EXPECT_EQ(monster.hit_points, monster.max_hit_points);
  // x = 2 x 2 - 0.2 + 0..0.4: hit points 6.08 e^(0.569 x) from 52 to 66.
  EXPECT_GE(monster.max_hit_points, 52);
  EXPECT_LE(monster.max_hit_points, 66);
  EXPECT_LE(monster.gems, 2);
}

}  // namespace
