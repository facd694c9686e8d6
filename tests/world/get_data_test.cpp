// GetData: a random entry of a scrambled data file, with both of its lines
// restored and never a line of the next entry; a missing file is told, logged
// and paused on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "host/random.h"
#include "kit/od.h"
#include "kit/wire.h"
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

TEST_F(GetDataTest, AMissingFileIsToldLoggedAndWaitsForAKey) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  wire_use_fds(keys[0], 1);  // the caller's keys from the pipe; output still captured
  od_clear_keybuffer();
  ASSERT_EQ(write(keys[1], " X", 2), 2);
  char first[256] = "untouched", second[256] = "untouched";
  const int16_t got = GetData("NOSUCH.DAT", first, second, 2, 4);
  const char next = od_get_key(false);  // what the pause left in the buffer
  wire_use_fds(0, 1);
  close(keys[0]);
  close(keys[1]);

  EXPECT_EQ(got, 0);
  const std::string shown = TakeOutput();
  EXPECT_NE(shown.find("ERROR: Opening " + module_path("NOSUCH.DAT")), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press any key to continue"), std::string::npos) << shown;
  EXPECT_NE(LogText().find("ERROR: Opening encrypted data file."), std::string::npos);
  EXPECT_EQ(next, 'X');  // the pause took one key, the space
  EXPECT_STREQ(first, "untouched");
  EXPECT_STREQ(second, "untouched");
}
