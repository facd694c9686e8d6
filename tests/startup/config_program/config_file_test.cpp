// QELVARA.CFG as the configuration program reads and writes it: defaults, the
// exact eleven CR LF lines, positional reading, and a failed save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common/temp_dir.h"
#include "default_config.h"
#include "startup/config_file.h"

namespace {

const std::string kDefaultFile = DefaultConfigFile();

// Every setting away from its default.
ConfigSettings Edited() {
  ConfigSettings s = DefaultConfig();
  strcpy(s.sysop_name, "Ann Q. Sysop 100%s");
  strcpy(s.board_name, "The Back Room");
  strcpy(s.host_dir, "/srv/bbs/yolm/");
  s.logging = 'N';
  strcpy(s.nodes, "16");
  strcpy(s.total_npcs, "25");
  strcpy(s.marker, ";TRUE");
  s.show_uninstalled = 'N';
  s.major_bbs = 'Y';
  strcpy(s.poll_time, "0");
  s.multitasker = 'O';
  return s;
}

void ExpectSame(const ConfigSettings& a, const ConfigSettings& b) {
  EXPECT_STREQ(a.sysop_name, b.sysop_name);
  EXPECT_STREQ(a.board_name, b.board_name);
  EXPECT_STREQ(a.host_dir, b.host_dir);
  EXPECT_EQ(a.logging, b.logging);
  EXPECT_STREQ(a.nodes, b.nodes);
  EXPECT_STREQ(a.total_npcs, b.total_npcs);
  EXPECT_STREQ(a.marker, b.marker);
  EXPECT_EQ(a.show_uninstalled, b.show_uninstalled);
  EXPECT_EQ(a.major_bbs, b.major_bbs);
  EXPECT_STREQ(a.poll_time, b.poll_time);
  EXPECT_EQ(a.multitasker, b.multitasker);
}

TEST(ConfigFile, FirstRunHasDefaultsAndSavesElevenLines) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  ConfigSettings s = Edited();
  EXPECT_FALSE(ReadConfigFile(path.c_str(), &s));
  ExpectSame(s, DefaultConfig());

  ASSERT_EQ(WriteConfigFile(path.c_str(), s), 0);
  EXPECT_EQ(ReadWholeFile(path), kDefaultFile);
  EXPECT_EQ(ListDirectory(dir.path()), "QELVARA.CFG ");
}

TEST(ConfigFile, EditedSettingsWriteExactlyAndReadBack) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  WriteWholeFile(path, "an older, longer file that the save must replace entirely\r\n"
                       "with more lines than the new one\r\n");
  ASSERT_EQ(WriteConfigFile(path.c_str(), Edited()), 0);
  EXPECT_EQ(ReadWholeFile(path),
            "SysopName Ann Q. Sysop 100%s\r\n"
            "SystemName The Back Room\r\n"
            "BBSDir /srv/bbs/yolm/\r\n"
            "Nodes 16\r\n"
            "Total_NPCs 25\r\n"
            "DisableLogging\r\n"
            ";TRUE\r\n"
            "ShowUninstalled FALSE\r\n"
            "MBBS TRUE\r\n"
            "PollTime 0\r\n"
            "Multitasker OS2\r\n");

  ConfigSettings back;
  ASSERT_TRUE(ReadConfigFile(path.c_str(), &back));
  ExpectSame(back, Edited());
}

// Keywords the sysop added by hand after the eleven lines survive a save.
TEST(ConfigFile, HandAddedLinesSurviveASave) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  std::string eleven = kDefaultFile;
  WriteWholeFile(path, eleven + "DOORDIR /bbs/vornas\nCharset UTF8\r\n\x1aleft over");
  ConfigSettings s;
  ASSERT_TRUE(ReadConfigFile(path.c_str(), &s));
  strcpy(s.sysop_name, "Kim");
  ASSERT_EQ(WriteConfigFile(path.c_str(), s), 0);
  eleven.replace(0, strlen("SysopName No Name"), "SysopName Kim");
  EXPECT_EQ(ReadWholeFile(path), eleven + "DOORDIR /bbs/vornas\r\nCharset UTF8\r\n");
}

// The replaced file keeps the permissions the sysop gave the old one, so that
// every node's user can still read it.
TEST(ConfigFile, SaveKeepsThePermissions) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  WriteWholeFile(path, kDefaultFile);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_EQ(WriteConfigFile(path.c_str(), Edited()), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(WriteConfigFile(path.c_str(), DefaultConfig()), 0);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ConfigFile, MultitaskerWordsRoundTrip) {
  const struct {
    char letter;
    const char* line;  // the last line as written
  } cases[] = {{'O', "Multitasker OS2\r\n"}, {'D', "Multitasker DV\r\n"},
               {'W', "Multitasker WIN\r\n"}, {'N', "Multitasker NONE\r\n"}};
  for (const auto& c : cases) {
    ConfigSettings s = DefaultConfig();
    s.multitasker = c.letter;
    const std::string text = FormatConfigText(s);
    ASSERT_GE(text.size(), std::strlen(c.line));
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.line)), c.line);
    ConfigSettings back = DefaultConfig();
    back.multitasker = '?';
    ParseConfigText(text, &back);
    EXPECT_EQ(back.multitasker, c.letter);
  }
}

// Each line is read by its position; the keyword in front is not looked at.
TEST(ConfigFile, ReadsSwitchLinesByPosition) {
  struct Case {
    int line;            // 6, 8, 9 or 11
    const char* text;    // the whole line
    char expected;
  };
  const Case cases[] = {
      {6, ";DisableLogging", 'Y'},        {6, "DisableLogging", 'N'},
      {6, "disablelogging", 'N'},         {6, "DisableLogging now", 'Y'},
      {8, "ShowUninstalled FALSE", 'N'},  {8, "ShowUninstalled false", 'N'},
      {8, "ShowUninstalled no", 'Y'},     {8, "ShowUninstalled", 'Y'},
      {9, "MBBS TRUE", 'Y'},              {9, "MBBS FALSE", 'N'},
      {9, "MBBS yes", 'N'},               {11, "Multitasker os2", 'O'},
      {11, "Multitasker dv", 'D'},        {11, "Multitasker Win", 'W'},
      {11, "Multitasker NONE", 'N'},      {11, "Multitasker OS/2", 'N'},
      {11, "Whatever dv", 'D'},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int n = 1; n <= 11; ++n) text += (n == c.line ? std::string(c.text) : "Key value") + "\r\n";
    ConfigSettings s = DefaultConfig();
    ParseConfigText(text, &s);
    char got = c.line == 6 ? s.logging : c.line == 8 ? s.show_uninstalled
             : c.line == 9 ? s.major_bbs : s.multitasker;
    EXPECT_EQ(got, c.expected) << "line " << c.line << ": " << c.text;
  }
}

TEST(ConfigFile, TextValuesComeFromTheirLineWhateverTheKeyword) {
  ConfigSettings s = DefaultConfig();
  // Keywords shuffled, LF line ends, extra blanks after the keyword.
  ParseConfigText("SystemName  Sysop With Blanks\n"
                  "SysopName Board\n"
                  "Nodes /home/bbs/yolm/\n"
                  "x 4\n"
                  "y 200\n"
                  "DisableLogging\n"
                  ";TRUE\n"
                  "ShowUninstalled TRUE\n"
                  "MBBS TRUE\n"
                  "PollTime 1000\n"
                  "Multitasker WIN\n",
                  &s);
  EXPECT_STREQ(s.sysop_name, "Sysop With Blanks");
  EXPECT_STREQ(s.board_name, "Board");
  EXPECT_STREQ(s.host_dir, "/home/bbs/yolm/");
  EXPECT_STREQ(s.nodes, "4");
  EXPECT_STREQ(s.total_npcs, "200");
  EXPECT_EQ(s.logging, 'N');
  EXPECT_STREQ(s.marker, ";TRUE");
  EXPECT_STREQ(s.poll_time, "1000");
  EXPECT_EQ(s.multitasker, 'W');
}

TEST(ConfigFile, ShortOrOddFilesKeepWhatTheyDoNotGive) {
  ConfigSettings s = DefaultConfig();
  // Three lines, then a DOS end-of-file mark with junk after it.
  ParseConfigText("SysopName Kim\r\nSystemName\r\nBBSDir " + std::string(200, 'd') +
                      "\r\n\x1aNodes 99\r\n",
                  &s);
  EXPECT_STREQ(s.sysop_name, "Kim");
  EXPECT_STREQ(s.board_name, "");            // the line is there, its value empty
  EXPECT_STREQ(s.host_dir, "C:\\YOLM\\");    // too long for the field: not clipped
  EXPECT_STREQ(s.nodes, "2");                // after Ctrl-Z: not read
  EXPECT_EQ(s.logging, 'Y');
  EXPECT_STREQ(s.marker, ";FALSE");
  EXPECT_STREQ(s.poll_time, "50");
}

// A save that cannot be completed leaves the old file exactly as it was and
// no temporary file behind.
TEST(ConfigFile, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  WriteWholeFile(path, kDefaultFile);

  int result;
  {
    FileSizeLimit limit(20);  // the new file fails after 20 bytes
    result = WriteConfigFile(path.c_str(), Edited());
  }

  EXPECT_EQ(result, -1);
  EXPECT_EQ(ReadWholeFile(path), kDefaultFile);
  EXPECT_EQ(ListDirectory(dir.path()), "QELVARA.CFG ");
}

TEST(ConfigFile, HostDirectoryGetsOneSeparator) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"C:\\GAMES\\HOST", "C:\\GAMES\\HOST\\"},
      {"C:\\GAMES\\HOST\\", "C:\\GAMES\\HOST\\"},
      {"/srv/yolm", "/srv/yolm/"},
      {"/srv/yolm/", "/srv/yolm/"},
      {"/srv/odd\\name", "/srv/odd\\name/"},  // a Linux path with a backslash in a name
      {"yolm", "yolm/"},
      {"", "/"},
  };
  for (const Case& c : cases) {
    char out[128] = "untouched";
    EXPECT_TRUE(StoreHostDirectory(c.typed, out, sizeof out)) << c.typed;
    EXPECT_STREQ(out, c.stored) << c.typed;
  }

  // The longest input fits with its separator; one more byte does not.
  std::string longest(HOST_DIR_INPUT_MAX, 'a');
  ConfigSettings s = DefaultConfig();
  EXPECT_TRUE(StoreHostDirectory(longest.c_str(), s.host_dir, sizeof s.host_dir));
  EXPECT_EQ(std::string(s.host_dir), longest + "/");
  std::string too_long(sizeof s.host_dir - 1, 'b');
  EXPECT_FALSE(StoreHostDirectory(too_long.c_str(), s.host_dir, sizeof s.host_dir));
  EXPECT_EQ(std::string(s.host_dir), longest + "/");
}

}  // namespace
