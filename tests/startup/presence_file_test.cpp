// The family presence file KWO_IGMS.n: its 63 bytes, and a stale file
// replaced whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/presence_file.h"

TEST(PresenceFile, RecordBytes) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence("Grimjaw", "Vorna's Boardinghouse of Qelvara v2.00", 300, record);
  // Traced layout: the name takes 21 bytes (7 letters and 14 zeros), the program takes 40 (38
  // letters and 2 zeros), then 300 = 0x012C is stored low byte first as 2C 01, for 63 bytes in
  // all.
  std::string expected = std::string("Grimjaw") + std::string(14, '\0') +
                         "Vorna's Boardinghouse of Qelvara v2.00" + std::string(2, '\0') +
                         "\x2c\x01";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), sizeof record), expected);

  // Over-long texts are cut and stay terminated.
  EncodePresence(std::string(30, 'n').c_str(), std::string(50, 'p').c_str(), -2, record);
  // The 30-letter name keeps 20 letters and its last byte stays zero. The program field likewise
  // ends zero at byte 60, and -2 is stored as 0xFFFE, low byte first.
  EXPECT_EQ(record[20], 0);
  EXPECT_EQ(record[19], 'n');
  EXPECT_EQ(record[60], 0);
  EXPECT_EQ(record[61], 0xFE);
  EXPECT_EQ(record[62], 0xFF);
}

TEST(PresenceFile, ReplacesAStaleFileWhole) {
  char tmpl[] = "/tmp/vornas_pres_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/KWO_IGMS.2";
  FILE* f = std::fopen(path.c_str(), "wb");
  // The stale file holds 200 bytes, more than the 63-byte record. A write over it in place would
  // leave bytes past 63, and the comparison below would fail.
  std::fputs(std::string(200, 'x').c_str(), f);
  std::fclose(f);

  ASSERT_EQ(WritePresenceFile(path.c_str(), "Moss", "Somewhere", 4), 0);
  f = std::fopen(path.c_str(), "rb");
  char buf[256];
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  uint8_t expected[PRESENCE_RECORD_SIZE];
  EncodePresence("Moss", "Somewhere", 4, expected);
  EXPECT_EQ(std::string(buf, n), std::string(reinterpret_cast<char*>(expected), sizeof expected));

  // A path through directories that do not exist makes the write return -1.
  EXPECT_EQ(WritePresenceFile((dir + "/no/such/dir/KWO_IGMS.2").c_str(), "Moss", "x", 4), -1);
  std::system(("rm -rf '" + dir + "'").c_str());
}
