// GetData: a random entry of a scrambled data file, with both of its lines
// restored and never a line of the next entry.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/random.h"
#include "ui/archive_format.h"
#include "world/get_data.h"
#include "world_fixture.h"

class GetDataTest : public WorldTest {};

TEST_F(GetDataTest, PicksAWholeEntryAndRestoresItsLines) {
  std::string file;
  for (int e = 0; e < 4; ++e) {
    for (int l = 0; l < 2; ++l) {
      std::string stored;
      ASSERT_TRUE(archive_scramble("entry " + std::to_string(e) + " line " + std::to_string(l), stored));
      file += stored + "\r\n";
    }
  }
  WriteFile(module_path("SAYINGS.DAT"), std::vector<uint8_t>(file.begin(), file.end()));
  std::set<std::string> seen;
  vornas_srand(11);
  for (int i = 0; i < 40; ++i) {
    char first[256], second[256];
    int16_t got = GetData("SAYINGS.DAT", first, second, 2, 4);
    ASSERT_EQ(got, 1);
    std::string a = first, b = second;
    ASSERT_EQ(a.substr(0, 8), b.substr(0, 8)) << "lines of two entries: " << a << " / " << b;
    EXPECT_EQ(a.substr(8), "line 0");
    EXPECT_EQ(b.substr(8), "line 1");
    seen.insert(a);
  }
  EXPECT_EQ(seen.size(), 4u);
}
