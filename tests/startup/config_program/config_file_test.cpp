// QELVARA.CFG as the configuration program reads and writes it: defaults, the
// exact CR LF lines, reading by keyword, the sysop's own lines, a failed save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

// Saved by root (or anyone allowed to), the file stays the board user's: the
// nodes run by that user must go on reading it.
TEST(ConfigFile, SaveKeepsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own files for another user";
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  WriteWholeFile(path, kDefaultFile);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(WriteConfigFile(path.c_str(), Edited()), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(path), FormatConfigText(Edited()));
}

// Someone who may write the directory but can't give the new file the old
// one's owner gets a refusal, and the old file stays as it was.
TEST(ConfigFile, SaveThatCannotKeepTheOwnerFails) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a save as another user";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  std::string path = dir.file("QELVARA.CFG");
  WriteWholeFile(path, kDefaultFile);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int result = WriteConfigFile(path.c_str(), Edited());
    _exit(result == -1 && errno == EPERM ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(path), kDefaultFile);
  EXPECT_EQ(ListDirectory(dir.path()), "QELVARA.CFG ");
}

// A QELVARA.CFG linked to the family's shared file: the save goes to the
// shared file and the link stays a link.
TEST(ConfigFile, SaveWritesThroughASymbolicLink) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("shared").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("module").c_str(), 0755), 0);
  std::string shared = dir.file("shared/QELVARA.CFG");
  std::string link = dir.file("module/QELVARA.CFG");
  WriteWholeFile(shared, kDefaultFile);
  ASSERT_EQ(symlink("../shared/QELVARA.CFG", link.c_str()), 0);

  ASSERT_EQ(WriteConfigFile(link.c_str(), Edited()), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWholeFile(shared), FormatConfigText(Edited()));
  EXPECT_EQ(ListDirectory(dir.file("shared")), "QELVARA.CFG ");
  EXPECT_EQ(ListDirectory(dir.file("module")), "QELVARA.CFG ");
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

// Each switch is read from its keyword's line, wherever it stands.
TEST(ConfigFile, ReadsSwitchLinesByKeyword) {
  struct Case {
    const char* text;    // the whole line
    char ConfigSettings::*setting;
    char expected;
  };
  const Case cases[] = {
      {";DisableLogging", &ConfigSettings::logging, 'Y'},
      {"DisableLogging", &ConfigSettings::logging, 'N'},
      {"disablelogging", &ConfigSettings::logging, 'N'},
      {"DisableLogging now", &ConfigSettings::logging, 'N'},  // the kit turns it off too
      {"ShowUninstalled FALSE", &ConfigSettings::show_uninstalled, 'N'},
      {"ShowUninstalled false", &ConfigSettings::show_uninstalled, 'N'},
      {"ShowUninstalled no", &ConfigSettings::show_uninstalled, 'Y'},
      {"ShowUninstalled", &ConfigSettings::show_uninstalled, 'Y'},
      {"MBBS TRUE", &ConfigSettings::major_bbs, 'Y'},
      {"MBBS FALSE", &ConfigSettings::major_bbs, 'N'},
      {"MBBS yes", &ConfigSettings::major_bbs, 'N'},
      {"Multitasker os2", &ConfigSettings::multitasker, 'O'},
      {"Multitasker dv", &ConfigSettings::multitasker, 'D'},
      {"Multitasker Win", &ConfigSettings::multitasker, 'W'},
      {"Multitasker NONE", &ConfigSettings::multitasker, 'N'},
      {"Multitasker OS/2", &ConfigSettings::multitasker, 'N'},
      {"Whatever dv", &ConfigSettings::multitasker, '?'},  // not a keyword: no effect
  };
  for (const Case& c : cases) {
    // The line first, then unrelated ones where a positional reader looks.
    std::string text = std::string(c.text) + "\r\n";
    for (int n = 2; n <= 11; ++n) text += "; comment\r\n";
    ConfigSettings s = DefaultConfig();
    s.*c.setting = '?';
    ParseConfigText(text, &s);
    EXPECT_EQ(s.*c.setting, c.expected) << c.text;
  }
}

TEST(ConfigFile, TextValuesComeFromTheirKeywordWhereverItStands) {
  ConfigSettings s = DefaultConfig();
  // Keywords shuffled and in odd case, LF line ends, extra blanks and tabs.
  ParseConfigText("; The family's settings, edited by hand\n"
                  "Multitasker WIN\n"
                  "SystemName  Board With Blanks  \n"
                  "sysopname\tKim\n"
                  "PollTime 1000\n"
                  "Charset CP437\n"
                  "BBSDIR /home/bbs/yolm/\n"
                  ";TRUE\n"
                  "Total_NPCs 200\n"
                  "  Nodes 4\n"
                  "DisableLogging\n",
                  &s);
  EXPECT_STREQ(s.sysop_name, "Kim");
  EXPECT_STREQ(s.board_name, "Board With Blanks");
  EXPECT_STREQ(s.host_dir, "/home/bbs/yolm/");
  EXPECT_STREQ(s.nodes, "4");
  EXPECT_STREQ(s.total_npcs, "200");
  EXPECT_EQ(s.logging, 'N');
  EXPECT_STREQ(s.marker, ";TRUE");
  EXPECT_STREQ(s.poll_time, "1000");
  EXPECT_EQ(s.multitasker, 'W');
}

// A comment the sysop put at the top and lines in his own order come back
// byte for byte from a save without edits; an edit changes its line only.
TEST(ConfigFile, CommentsAndOrderSurviveASave) {
  TempDir dir;
  std::string path = dir.file("QELVARA.CFG");
  const std::string by_hand =
      "; Qelvara family settings -- keep BBSDir in step with the host game\r\n"
      "SystemName The Back Room\r\n"
      "SysopName Kim\r\n"
      "BBSDir /srv/bbs/yolm/\r\n"
      "Charset CP437\r\n"
      "Nodes 4\r\n"
      "Total_NPCs 10\r\n"
      ";DisableLogging\r\n"
      ";TRUE\r\n"
      "ShowUninstalled TRUE\r\n"
      "MBBS FALSE\r\n"
      "pollTime   50\r\n"
      "Multitasker NONE\r\n"
      "InactivityTimeout 600\r\n";
  WriteWholeFile(path, by_hand);
  ConfigSettings s;
  ASSERT_TRUE(ReadConfigFile(path.c_str(), &s));
  EXPECT_STREQ(s.host_dir, "/srv/bbs/yolm/");
  EXPECT_STREQ(s.board_name, "The Back Room");
  ASSERT_EQ(WriteConfigFile(path.c_str(), s), 0);
  EXPECT_EQ(ReadWholeFile(path), by_hand);

  strcpy(s.poll_time, "100");
  ASSERT_EQ(WriteConfigFile(path.c_str(), s), 0);
  std::string edited = by_hand;
  edited.replace(edited.find("pollTime   50"), strlen("pollTime   50"), "PollTime 100");
  EXPECT_EQ(ReadWholeFile(path), edited);
}

// A file that lacks some of the settings gets them after its own lines.
TEST(ConfigFile, MissingSettingsAreAddedAtTheEnd) {
  ConfigSettings s = DefaultConfig();
  ParseConfigText("DOORDIR /bbs/vornas\nNodes 8\n", &s);
  EXPECT_EQ(FormatConfigText(s),
            "DOORDIR /bbs/vornas\r\n"
            "Nodes 8\r\n"
            "SysopName No Name\r\n"
            "SystemName No Board\r\n"
            "BBSDir C:\\YOLM\\\r\n"
            "Total_NPCs 10\r\n"
            ";DisableLogging\r\n"
            ";FALSE\r\n"
            "ShowUninstalled TRUE\r\n"
            "MBBS FALSE\r\n"
            "PollTime 50\r\n"
            "Multitasker NONE\r\n");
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
