// VORNAS CONFIG run for real in a pseudo-terminal: the sysop's keys go in,
// the configuration file and the host game's add-on list are checked as bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "default_config.h"
#include "common/terminal.h"

namespace {

namespace fs = std::filesystem;

const char kDescription[] = "`@V`4orna's `@B`4oardinghouse of `#Q`5elvara";

// A module directory holding a copy of the binary (the binary takes its
// directory from its own path, so a copy, not a link) and a host directory.
struct Board {
  TempDir dir;
  std::string module = dir.file("module");
  std::string host = dir.file("yolm");
  std::string binary = module + "/VORNAS";
  std::string config = module + "/QELVARA.CFG";
  std::string list = host + "/3RDPARTY.DAT";

  Board() {
    fs::create_directory(module);
    fs::create_directory(host);
    fs::copy_file(VORNAS_BINARY, binary);
    fs::permissions(binary, fs::perms::owner_all, fs::perm_options::add);
  }

  Terminal::Options Run() const {
    Terminal::Options o;
    o.argv = {binary, "CONFIG"};
    o.cwd = dir.path();
    return o;
  }
};

// Types `key`, the output before it forgotten, and waits for the menu to be
// drawn again.
::testing::AssertionResult BackToMenu(Terminal& term, const std::string& key) {
  term.clear_raw();
  term.type(key);
  if (!term.wait_for_raw("Quit Configuration", 10000))
    return ::testing::AssertionFailure() << "no menu after the key; the screen:\n" << term.screen_text();
  return ::testing::AssertionSuccess();
}

// Q at the menu, then `answer` to the question whether to save.
::testing::AssertionResult Quit(Terminal& term, const std::string& answer) {
  term.type("Q");
  if (!term.wait_for("Save any changes", 10000))
    return ::testing::AssertionFailure() << "no question after Q; the screen:\n" << term.screen_text();
  term.type(answer);
  return ::testing::AssertionSuccess();
}

// N to the warning before an install: the program says it did not install,
// a key brings the menu back, and Q N ends the program without saving.
::testing::AssertionResult RefuseTheInstallAndQuit(Terminal& term) {
  term.type("N");
  if (!term.wait_for("Didn't install", 10000))
    return ::testing::AssertionFailure() << "no refusal after N; the screen:\n" << term.screen_text();
  term.type(" ");
  if (!term.wait_for("Quit Configuration", 10000))
    return ::testing::AssertionFailure() << "no menu after the refusal; the screen:\n" << term.screen_text();
  term.type("QN");
  const int code = term.wait_exit(15000);
  if (code != 0) return ::testing::AssertionFailure() << "the program ended with " << code;
  return ::testing::AssertionSuccess();
}

TEST(ConfigProgram, FirstRunSetsHostDirectoryAndSaves) {
  Board board;
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();
  EXPECT_NE(term.screen_text().find("Yolm Directory: C:\\YOLM\\"), std::string::npos);

  term.type("3");
  ASSERT_TRUE(term.wait_for("Enter the Yolm Directory:", 10000)) << term.screen_text();
  term.type(board.host + "\r");
  ASSERT_TRUE(term.wait_for("Yolm Directory: " + board.host + "/", 10000)) << term.screen_text();

  ASSERT_TRUE(Quit(term, "Y"));
  ASSERT_EQ(term.wait_exit(15000), 0);
  EXPECT_EQ(ReadWholeFile(board.config), DefaultConfigFile(board.host + "/"));
  EXPECT_EQ(ReadWholeFile(board.list), "<missing>");
}

// With an existing file the menu shows its values; install and uninstall
// change the add-on list at once; answering N leaves the file as it was.
TEST(ConfigProgram, InstallUninstallAndQuitWithoutSaving) {
  Board board;
  std::string config = DefaultConfigFile(board.host + "/");
  WriteWholeFile(board.config, config);
  const std::string others = "/bbs/igm/OTHER * " + board.host + "/\r\nAnother module\r\n";
  WriteWholeFile(board.list, others);

  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Yolm Directory: " + board.host + "/", 15000)) << term.screen_text();

  term.type("I");
  ASSERT_TRUE(term.wait_for("has been installed!", 10000)) << term.screen_text();
  std::string entry = board.module + "/VORNAS * " + board.host + "/\r\n" + kDescription + "\r\n";
  EXPECT_EQ(ReadWholeFile(board.list), others + entry);

  ASSERT_TRUE(BackToMenu(term, " "));
  term.type("U");
  ASSERT_TRUE(term.wait_for("has been uninstalled!", 10000)) << term.screen_text();
  EXPECT_EQ(ReadWholeFile(board.list), others);

  ASSERT_TRUE(BackToMenu(term, " "));
  ASSERT_TRUE(Quit(term, "N"));
  ASSERT_EQ(term.wait_exit(15000), 0);
  EXPECT_EQ(ReadWholeFile(board.config), config);
}

// The message box's right border, column 75 (double line, CP437 0xBA).
const char kRightBorder[] = "\u2551";

// Enter alone keeps a value, a long entry scrolls inside the box, a typed
// UTF-8 letter is kept in its CP437 form, a number out of range is refused,
// and after Q Y the screen says where the file went.
TEST(ConfigProgram, EntriesKeepOldValuesAndStayInTheBox) {
  Board board;
  WriteWholeFile(board.config, DefaultConfigFile(board.host + "/"));
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();

  term.type("1");
  ASSERT_TRUE(term.wait_for("Enter the SysOp Name:", 10000)) << term.screen_text();
  ASSERT_TRUE(BackToMenu(term, "\r"));
  EXPECT_NE(term.screen_text().find("SysOp Name: No Name"), std::string::npos)
      << term.screen_text();

  term.type("1");
  ASSERT_TRUE(term.wait_for("Enter the SysOp Name:", 10000)) << term.screen_text();
  const std::string tail(60, 'x');
  term.type("J\xc3\xa9" + tail + "y");
  ASSERT_TRUE(term.wait_until([&] { return term.row(14).find("xxy") != std::string::npos; },
                              10000))
      << term.screen_text();
  EXPECT_EQ(term.cell(14, 75).text, kRightBorder) << term.row(14);
  EXPECT_EQ(term.cell(14, 76).text, " ") << term.row(14);
  ASSERT_TRUE(BackToMenu(term, "\r"));
  EXPECT_NE(term.screen_text().find("SysOp Name: J\u00e9xx"), std::string::npos)
      << term.screen_text();

  term.type("9");
  ASSERT_TRUE(term.wait_for("Enter poll time in milliseconds", 10000)) << term.screen_text();
  // The hint may follow the prompt: wait for it rather than read at once.
  EXPECT_TRUE(term.wait_until(
      [&] { return term.row(13).find("A number from 0 to 32767") != std::string::npos; }, 10000))
      << term.row(13);
  term.type("99999\r");
  ASSERT_TRUE(term.wait_for("is not from 0 to 32767; kept 50", 10000)) << term.screen_text();
  EXPECT_TRUE(term.wait_until([&] { return term.cell(13, 75).text == kRightBorder; }, 10000))
      << term.row(13);
  ASSERT_TRUE(BackToMenu(term, " "));
  EXPECT_NE(term.screen_text().find("(in ms): 50"), std::string::npos) << term.screen_text();

  ASSERT_TRUE(Quit(term, "Y"));
  ASSERT_TRUE(term.wait_for("Saved " + board.config, 10000)) << term.screen_text();
  EXPECT_EQ(term.screen_text().find("Quit Configuration"), std::string::npos);
  ASSERT_EQ(term.wait_exit(15000), 0);
  std::string expected = DefaultConfigFile(board.host + "/");
  expected.replace(0, strlen("SysopName No Name"), "SysopName J\x82" + tail + "y");
  EXPECT_EQ(ReadWholeFile(board.config), expected);
}

// A save that fails is told inside the box; the old file stays.
TEST(ConfigProgram, FailedSaveIsToldInsideTheBox) {
  Board board;
  const std::string old = DefaultConfigFile(board.host + "/");
  WriteWholeFile(board.config, old);
  FileSizeLimit limit(20);  // inherited: the program's new file fails after 20 bytes
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();
  term.type("4Q");
  ASSERT_TRUE(term.wait_for("Save any changes", 10000)) << term.screen_text();
  term.type("Y");
  ASSERT_TRUE(term.wait_for("Hit a key", 10000)) << term.screen_text();
  for (int row = 13; row <= 15; ++row) {
    EXPECT_EQ(term.cell(row, 5).text, "\u2502") << term.row(row);
    EXPECT_EQ(term.cell(row, 75).text, kRightBorder) << term.row(row);
  }
  EXPECT_NE(term.row(13).find("Not saved; the old file is unchanged"), std::string::npos)
      << term.screen_text();
  term.type(" ");
  ASSERT_EQ(term.wait_exit(15000), 0);
  EXPECT_EQ(ReadWholeFile(board.config), old);
}

// Installing into a directory that isn't there asks first.
TEST(ConfigProgram, InstallWarnsOfAMissingDirectory) {
  Board board;
  WriteWholeFile(board.config, DefaultConfigFile(board.host + "/nowhere/"));
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();
  term.type("I");
  ASSERT_TRUE(term.wait_for("Install anyway?", 10000)) << term.screen_text();
  EXPECT_NE(term.screen_text().find("The Yolm Directory does not exist: " + board.host),
            std::string::npos)
      << term.screen_text();
  ASSERT_TRUE(RefuseTheInstallAndQuit(term));
  EXPECT_FALSE(fs::exists(board.host + "/nowhere"));
}

// A directory with a blank is announced with its whole path, inside the box:
// a long one goes on in the rows below, and the box grows to hold them.
TEST(ConfigProgram, ABlankInTheDirectoryIsShownWithItsPathInTheBox) {
  Board board;
  const std::string dir = board.host + "/old games/" + std::string(70, 'x') + "/";
  WriteWholeFile(board.config, DefaultConfigFile(dir));
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();
  term.type("I");
  ASSERT_TRUE(term.wait_for("Install anyway?", 10000)) << term.screen_text();
  int first = 0, question = 0;
  for (int row = 1; row <= 25; ++row) {
    if (first == 0 && term.row(row).find("The Yolm Directory holds a blank: ") != std::string::npos)
      first = row;
    if (term.row(row).find("Install anyway?") != std::string::npos) question = row;
  }
  ASSERT_GT(first, 0) << term.screen_text();
  ASSERT_GT(question, first + 1) << term.screen_text();
  std::string shown;
  for (int row = first; row < question; ++row) {
    EXPECT_EQ(term.cell(row, 5).text, "\u2502") << term.row(row);
    EXPECT_EQ(term.cell(row, 75).text, kRightBorder) << term.row(row);
    std::string inside;  // columns 7 to 74
    for (int col = 7; col <= 74; ++col) inside += term.cell(row, col).text;
    if (row == first) inside = inside.substr(std::string("The Yolm Directory holds a blank: ").size());
    shown += inside.substr(0, inside.find_last_not_of(' ') + 1);
  }
  EXPECT_EQ(shown, dir);
  EXPECT_EQ(term.cell(question, 75).text, kRightBorder) << term.row(question);
  ASSERT_TRUE(RefuseTheInstallAndQuit(term));
}

// The sysop runs CONFIG as root on the board's file, a symbolic link to the
// family's shared QELVARA.CFG with a comment and his own order: a save without
// edits leaves its bytes, its owner, group and mode, and the link as they were.
TEST(ConfigProgram, SaveAsAnotherUserKeepsTheFileAndItsLink) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own the file for another user";
  Board board;
  const std::string shared = board.dir.file("QELVARA.CFG");
  const std::string by_hand = "; shared by the family -- edit with care\r\n"
                              "BBSDir " + board.host + "/\r\n"
                              "SystemName The Back Room\r\n"
                              "SysopName Kim\r\n"
                              "Charset CP437\r\n"
                              "Nodes 4\r\n";
  WriteWholeFile(shared, by_hand);
  ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0640), 0);
  ASSERT_EQ(symlink("../QELVARA.CFG", board.config.c_str()), 0);

  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("SysOp Name: Kim", 15000)) << term.screen_text();
  ASSERT_TRUE(Quit(term, "Y"));
  ASSERT_EQ(term.wait_exit(15000), 0);

  // The settings the file lacked come after the sysop's own lines.
  EXPECT_EQ(ReadWholeFile(shared).substr(0, by_hand.size()), by_hand);
  EXPECT_EQ(ReadWholeFile(shared).substr(by_hand.size(), 11), "Total_NPCs ");
  struct stat st;
  ASSERT_EQ(lstat(board.config.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
