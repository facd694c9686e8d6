// Configuration keywords, the early reading of the directory keywords, node
// numbers and directory prefixes from outside.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/temp_dir.h"
#include "startup/startup.h"
#include "host/settings.h"
#include "host/state.h"

namespace {

// MyConfig takes writable character pointers, so both texts are first copied into strings and
// their data() is handed over rather than the string literals.
void Keyword(const char* keyword, const char* value) {
  std::string k(keyword), v(value);
  MyConfig(k.data(), v.data());
}

}  // namespace

TEST(MyConfig, KeywordsAndValues) {
  ResetSettings();
  Keyword("NODES", "4x");
  EXPECT_EQ(settings.nodes, 4);
  Keyword("Nodes", "many");
  EXPECT_EQ(settings.nodes, 0);  // no digits gives 0

  // A value is stored in eight bits, so 300 becomes 300 - 256 = 44, while 12 fits and is kept as
  // is.
  Keyword("TOTAL_NPCS", "300");
  EXPECT_EQ(settings.total_npcs, 44);  // kept in eight bits
  Keyword("total_npcs", "12");
  EXPECT_EQ(settings.total_npcs, 12);

  Keyword("POLLTIME", "0");
  EXPECT_EQ(settings.polltime, 0);
  // A leading blank and a trailing carriage return around the digits are accepted.
  Keyword("POLLTIME", " 75\r");
  EXPECT_EQ(settings.polltime, 75);
  // Kept in 16 bits: a value that does not fit is refused, not wrapped.
  Keyword("POLLTIME", "-5");
  EXPECT_EQ(settings.polltime, -5);
  // In 16 bits 40000 would wrap to -25536; the expected -5 shows the earlier value is kept
  // instead.
  Keyword("POLLTIME", "40000");
  EXPECT_EQ(settings.polltime, -5);
  Keyword("POLLTIME", "-40000");
  EXPECT_EQ(settings.polltime, -5);
  Keyword("POLLTIME", "32767");
  EXPECT_EQ(settings.polltime, 32767);

  struct {
    const char* value;
    int time_op;
  } tasks[] = {{"DV", 5}, {"win", 6}, {"Os2", 7}, {"none", 0}, {"WIN95", 0}, {"", 0}};
  // Each round first sets time_op to 99, so a keyword that left it untouched would show 99; an
  // unknown name such as WIN95, or an empty value, gives 0.
  for (const auto& t : tasks) {
    EditSettings().time_op = 99;
    Keyword("MULTITASKER", t.value);
    EXPECT_EQ(settings.time_op, t.time_op) << t.value;
  }

  // doorpath is seeded so the test can show that other keywords leave it alone, that DOORDIR turns
  // backslashes into slashes and adds the final separator, that a trailing blank is dropped, and
  // that an empty value keeps the old path.
  std::strcpy(doorpath, "/keep/");
  Keyword("SYSOPNAME", "Nobody");
  EXPECT_STREQ(doorpath, "/keep/");
  Keyword("DOORDIR", "C:\\YOLM\\QELVARA");
  EXPECT_STREQ(doorpath, "C:/YOLM/QELVARA/");
  Keyword("DOORDIR", "/srv/board/qelvara/ ");
  EXPECT_STREQ(doorpath, "/srv/board/qelvara/");
  Keyword("DOORDIR", "");
  EXPECT_STREQ(doorpath, "/srv/board/qelvara/");
}

TEST(EarlyConfig, ReadsBothDirectoriesBeforeTheKit) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  // The file checks that a commented line is skipped, that the keyword matches in any case with
  // blanks around it, and that nothing after the Ctrl-Z is read.
  WriteWholeFile(path,
                 "SysopName Ann\r\n"
                 ";BBSDir /commented/\r\n"
                 "  bbsdir   D:\\YOLM\\  \r\n"
                 "DoorDir /srv/q\r\n"
                 "\x1a"
                 "BBSDir /after/eof/\r\n");
  EarlyConfig early;
  ASSERT_EQ(ReadEarlyConfig(path.c_str(), &early), 0);
  EXPECT_TRUE(early.has_bbsdir);
  // The early reading keeps the backslashes exactly as written.
  EXPECT_STREQ(early.bbsdir, "D:\\YOLM\\");
  EXPECT_TRUE(early.has_doordir);
  EXPECT_STREQ(early.doordir, "/srv/q");

  path = dir.file("NODIRS.CFG");
  WriteWholeFile(path, "Nodes 4\nPOLLTIME 50\n");
  // The same EarlyConfig is reused, so both flags must be cleared for a file that has neither
  // keyword.
  ASSERT_EQ(ReadEarlyConfig(path.c_str(), &early), 0);
  EXPECT_FALSE(early.has_bbsdir);
  EXPECT_FALSE(early.has_doordir);

  path = dir.file("LONG.CFG");
  WriteWholeFile(path, "BBSDir /" + std::string(300, 'd') + "/\n");
  // A directory too long for its field gives -2, and a file that cannot be opened gives -1.
  EXPECT_EQ(ReadEarlyConfig(path.c_str(), &early), -2);
  EXPECT_EQ(ReadEarlyConfig(dir.file("MISSING.CFG").c_str(), &early), -1);
}

TEST(CommandLine, NodeNumbers) {
  struct {
    const char* text;
    bool ok;
    int number;
  } cases[] = {{"1", true, 1},     {"9999", true, 9999}, {"42", true, 42}, {"0", false, 0},
               {"10000", false, 0}, {"1x", false, 0},    {"-1", false, 0}, {"+1", false, 0},
               {"01", false, 0},    {"", false, 0},      {"../1", false, 0}, {" 1", false, 0}};
  // Only plain decimal numbers from 1 to 9999 pass: no sign, leading zero, blank or path text; the
  // number is only compared when parsing succeeds.
  for (const auto& c : cases) {
    int number = -7;
    EXPECT_EQ(ParseNodeText(c.text, &number), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST(CommandLine, DirectoryPrefixes) {
  char out[16];
  ASSERT_TRUE(MakeDirPrefix("c:\\yolm\\", out, sizeof out));
  EXPECT_STREQ(out, "c:/yolm/");
  ASSERT_TRUE(MakeDirPrefix("/srv/yolm", out, sizeof out));
  EXPECT_STREQ(out, "/srv/yolm/");
  ASSERT_TRUE(MakeDirPrefix("", out, sizeof out));
  EXPECT_STREQ(out, "");
  // Exactly full: 14 characters, the separator and the NUL.
  ASSERT_TRUE(MakeDirPrefix("/abcdefghijklm", out, sizeof out));
  EXPECT_STREQ(out, "/abcdefghijklm/");
  // One more is refused, and the old value stays.
  EXPECT_FALSE(MakeDirPrefix("/abcdefghijklmn", out, sizeof out));
  EXPECT_STREQ(out, "/abcdefghijklm/");
}
