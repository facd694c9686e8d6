// The item files the build compiles from data/items: the special items the
// scenes rely on, texts that fit their windows, a picture for every item, and
// the compiler's refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/spells.h"
#include "common/temp_dir.h"
#include "items/item_record.h"

namespace {

// Reads a compiled item file: the first two bytes are a little-endian record count, then that many
// records of TREASURE_RECORD_SIZE bytes, each decoded with decode_treasure. For example, bytes
// 0x20 0x00 give a count of 32, so the file must be 2 + 32 * TREASURE_RECORD_SIZE bytes long. A
// file under two bytes yields no items. If the size check fails, the loop still stops at the last
// whole record and never reads past the end.
std::vector<TreasureRecord> ReadItems(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<TreasureRecord> items;
  if (bytes.size() < 2) return items;
  const size_t count = static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8);
  EXPECT_EQ(bytes.size(), 2 + count * TREASURE_RECORD_SIZE) << path;
  for (size_t k = 0; k < count && 2 + (k + 1) * TREASURE_RECORD_SIZE <= bytes.size(); ++k) {
    TreasureRecord t{};
    decode_treasure(reinterpret_cast<const uint8_t*>(bytes.data()) + 2 + k * TREASURE_RECORD_SIZE, t);
    items.push_back(t);
  }
  return items;
}

// True only when all eight dice fields are zero; uses, name and texts are not looked at.
bool AllDiceZero(const TreasureRecord& t) {
  for (int16_t d : {t.defense_dice, t.strength_dice, t.hit_point_dice, t.max_hit_point_dice,
                    t.charm_dice, t.gold_dice, t.gems_dice, t.experience_dice})
    if (d != 0) return false;
  return true;
}

TEST(ItemData, SpecialItemsAreTheOnesTheScenesUse) {
  const std::vector<TreasureRecord> special = ReadItems(VORNAS_MODULE_DIR "/SPECIAL.DAT");
  ASSERT_EQ(special.size(), 32u);
  // Maps a negative item number to its slot in the file: -1 is index 0, -6 is index 5, -26 is
  // index 25.
  auto item = [&](int n) -> const TreasureRecord& { return special[static_cast<size_t>(-n - 1)]; };
  // Items -6 and -7 must heal, with at least one hit point die, and must have at least one use.
  for (int potion : {-6, -7}) {
    EXPECT_GE(item(potion).hit_point_dice, 1) << potion;
    EXPECT_GE(item(potion).uses, 1) << potion;
  }
  // Each reagent letter A to P names its own item through ReagentItem. That item must carry the
  // name ReagentName gives, roll no dice and have at least one use.
  for (char letter = 'A'; letter <= 'P'; ++letter) {
    const TreasureRecord& r = item(ReagentItem(letter));
    EXPECT_STREQ(r.name, ReagentName(letter)) << letter;
    EXPECT_TRUE(AllDiceZero(r)) << letter;
    EXPECT_GE(r.uses, 1) << letter;
  }
  EXPECT_STREQ(item(-14).name, "Flowers");
  EXPECT_STREQ(item(-15).name, "Silverware");
  for (int n : {-14, -15}) EXPECT_TRUE(AllDiceZero(item(n))) << n;
  // The fillers between them do nothing at all.
  for (int n : {-1, -2, -3, -4, -5, -8, -9, -10, -11, -12, -16, -26}) {
    EXPECT_TRUE(AllDiceZero(item(n))) << n;
    EXPECT_EQ(item(n).uses, 0) << n;
  }
}

TEST(ItemData, TextsFitAndEveryItemHasAPictureOfItsOwn) {
  // Both files must keep within the window limits: names of 1 to 20 characters, and description
  // lines, use message and used-up message of at most 68. The used-up message may not be empty.
  for (const char* file : {"SPECIAL.DAT", "TREASURE.DAT"}) {
    const std::vector<TreasureRecord> items = ReadItems(std::string(VORNAS_MODULE_DIR "/") + file);
    ASSERT_FALSE(items.empty()) << file;
    std::vector<int> pictures;
    for (const TreasureRecord& t : items) {
      EXPECT_GT(std::strlen(t.name), 0u);
      EXPECT_LE(std::strlen(t.name), 20u) << t.name;
      for (const auto& line : t.desc_lines) EXPECT_LE(std::strlen(line), 68u) << t.name;
      EXPECT_LE(std::strlen(t.use_message), 68u) << t.name;
      EXPECT_LE(std::strlen(t.used_up_message), 68u) << t.name;
      EXPECT_GT(std::strlen(t.used_up_message), 0u) << t.name;
      char screen[32];
      // %4.4d pads the picture number to four digits, so picture 7 is looked up as /OBJS0007.ANS
      // in the screens directory.
      std::snprintf(screen, sizeof screen, "/OBJS%4.4d.ANS", t.picture);
      EXPECT_TRUE(std::filesystem::exists(std::string(VORNAS_SCREENS_DIR) + screen)) << screen;
      // pictures is rebuilt for each file, so a picture must be unique within its own file only,
      // not across SPECIAL.DAT and TREASURE.DAT.
      for (int seen : pictures) EXPECT_NE(seen, t.picture) << t.name << ": a picture of its own";
      pictures.push_back(t.picture);
    }
  }
}

// Writes the given source as objects.txt beside a fixed one-item treasure.txt and runs the
// compiler's build with the directory as output, sending stderr to err.txt. It returns the exit
// code, or -1 when the process did not exit normally.
int RunItemData(const std::string& dir, const std::string& special) {
  WriteWholeFile(dir + "/objects.txt", special);
  WriteWholeFile(dir + "/treasure.txt", "item 1\nname Cup\npicture 1\nend\n");
  const std::string command = std::string(ITEMDATA) + " build " + dir + " " + dir +
                              "/objects.txt " + dir + "/treasure.txt 2>" + dir + "/err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ItemData, TheCompilerRefusesWhatWouldNotFitOrBeFound) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"item -1\nname A name much longer than twenty\nend\n", "objects.txt:2: text longer than 20"},
      {"item -2\nname Cup\nend\n", "objects.txt:1: items must be numbered in order"},
      {"item -1\nname Cup\ndice luck 2\nend\n", "no such dice: luck"},
      {"item -1\nname Cup\nuses -1\nend\n", "not a number from 0"},
      {"item -1\nname Cup\n", "last item without end"},
  };
  // One directory serves every case; each run rewrites objects.txt and err.txt, so every check
  // reads only the errors of its own run.
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(RunItemData(dir.path(), c.source), 1) << c.source;
    EXPECT_NE(ReadWholeFile(dir.file("err.txt")).find(c.message), std::string::npos)
        << ReadWholeFile(dir.file("err.txt"));
  }
  const std::string long_look = "item -1\nname Cup\nlook " + std::string(69, 'x') + "\nend\n";
  EXPECT_EQ(RunItemData(dir.path(), long_look), 1);
  EXPECT_NE(ReadWholeFile(dir.file("err.txt")).find("objects.txt:3: text longer than 68"),
            std::string::npos);
  // Colour names take no room on the screen.
  const std::string coloured =
      "item -1\nname `bright red`Red Cup\nlook `green`" + std::string(68, 'x') + "\nend\n";
  // The look line is 68 x's plus the `green` description, so it passes only because the
  // description is not counted.
  EXPECT_EQ(RunItemData(dir.path(), coloured), 0) << ReadWholeFile(dir.file("err.txt"));
  const std::vector<TreasureRecord> items = ReadItems(dir.file("SPECIAL.DAT"));
  ASSERT_EQ(items.size(), 1u);
  // The name is stored with its colour description still in it; only the length check skips it.
  EXPECT_STREQ(items[0].name, "`bright red`Red Cup");
}

}  // namespace
