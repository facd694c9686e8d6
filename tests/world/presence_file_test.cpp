// The family presence file KWO_IGMS.n: its 63 bytes, and a stale file
// replaced whole.
#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "world/presence_file.h"

TEST(PresenceFile, RecordBytes) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence("Grimjaw", "Vorna's Boardinghouse of Qelvara v2.00", 300, record);
  std::string expected = std::string("Grimjaw") + std::string(14, '\0') +
                         "Vorna's Boardinghouse of Qelvara v2.00" + std::string(2, '\0') +
                         "\x2c\x01";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), sizeof record), expected);

  // Over-long texts are cut and stay terminated.
  EncodePresence(std::string(30, 'n').c_str(), std::string(50, 'p').c_str(), -2, record);
  EXPECT_EQ(record[20], 0);
  EXPECT_EQ(record[19], 'n');
  EXPECT_EQ(record[60], 0);
  EXPECT_EQ(record[61], 0xFE);
  EXPECT_EQ(record[62], 0xFF);
}

TEST(PresenceFile, ReplacesAStaleFileWhole) {
  TempDir dir;
  std::string path = dir.file("KWO_IGMS.2");
  WriteWholeFile(path, std::string(200, 'x'));

  ASSERT_EQ(WritePresenceFile(path.c_str(), "Moss", "Somewhere", 4), 0);
  uint8_t expected[PRESENCE_RECORD_SIZE];
  EncodePresence("Moss", "Somewhere", 4, expected);
  EXPECT_EQ(ReadWholeFile(path), std::string(reinterpret_cast<char*>(expected), sizeof expected));

  EXPECT_EQ(WritePresenceFile(dir.file("no/such/dir/KWO_IGMS.2").c_str(), "Moss", "x", 4), -1);
}
