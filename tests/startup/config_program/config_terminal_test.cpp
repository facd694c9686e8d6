// VORNAS CONFIG run for real in a pseudo-terminal: the sysop's keys go in,
// the configuration file and the host game's add-on list are checked as bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "default_config.h"
#include "harness/terminal.h"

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

TEST(ConfigProgram, FirstRunSetsHostDirectoryAndSaves) {
  Board board;
  Terminal term(board.Run());
  ASSERT_TRUE(term.wait_for("Quit Configuration", 15000)) << term.screen_text();
  EXPECT_NE(term.screen_text().find("Yolm Directory: C:\\YOLM\\"), std::string::npos);

  term.type("3");
  ASSERT_TRUE(term.wait_for("Enter the Yolm Directory:", 10000)) << term.screen_text();
  term.type(board.host + "\r");
  ASSERT_TRUE(term.wait_for("Yolm Directory: " + board.host + "/", 10000)) << term.screen_text();

  term.type("Q");
  ASSERT_TRUE(term.wait_for("Save any changes", 10000)) << term.screen_text();
  term.type("Y");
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

  term.clear_raw();
  term.type(" ");
  ASSERT_TRUE(term.wait_for_raw("Quit Configuration", 10000));
  term.type("U");
  ASSERT_TRUE(term.wait_for("has been uninstalled!", 10000)) << term.screen_text();
  EXPECT_EQ(ReadWholeFile(board.list), others);

  term.clear_raw();
  term.type(" ");
  ASSERT_TRUE(term.wait_for_raw("Quit Configuration", 10000));
  term.type("Q");
  ASSERT_TRUE(term.wait_for("Save any changes", 10000)) << term.screen_text();
  term.type("N");
  ASSERT_EQ(term.wait_exit(15000), 0);
  EXPECT_EQ(ReadWholeFile(board.config), config);
}

}  // namespace
