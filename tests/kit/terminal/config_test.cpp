// The kit's configuration file and log through the kit demo: the kit's own
// keywords, every line handed to the module's callback, and DisableLogging.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit_env.h"

namespace {

class Configuration : public ::testing::Test, public KitEnv {};

// The kit keeps its own keywords and hands every line to the module's
// callback with the keyword in upper case; a DOS text file (CR LF, Ctrl-Z)
// reads the same.
TEST_F(Configuration, KitKeywordsAndTheModuleCallback) {
  write_file("kit.cfg",
             "BBSDir /srv/bbs/\r\n"
             "SysopName The Sysop\r\n"
             "systemname Night Owl BBS\r\n"
             "MyOwnKeyword  value with spaces  \r\n"
             "DisableLogging\r\n"
             "\x1aNotRead after the end\r\n");
  auto t = start({"--config", path("kit.cfg"), "config"});
  ASSERT_TRUE(t->wait_for("CONFIG DONE")) << t->screen_text();
  const char* lines[] = {"CFG BBSDIR=/srv/bbs/", "CFG SYSOPNAME=The Sysop",
                         "CFG SYSTEMNAME=Night Owl BBS", "CFG MYOWNKEYWORD=value with spaces ",
                         "CFG DISABLELOGGING= ",
                         "BBSDIR[/srv/bbs/] SYSOP[The Sysop] SYSTEM[Night Owl BBS] NOLOG 1"};
  for (const char* line : lines) EXPECT_NE(find_row(*t, line), 0) << line << "\n" << t->screen_text();
  EXPECT_EQ(t->screen_text().find("NotRead"), std::string::npos);
  t->type(" ");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_EQ(read_file("kitdemo.log"), "<missing>") << "DisableLogging";
}

TEST_F(Configuration, LogIsWrittenUnlessDisabled) {
  write_file("kit.cfg", "SysopName Someone\n");
  auto t = start({"--config", path("kit.cfg"), "config"});
  ASSERT_TRUE(t->wait_for("CONFIG DONE")) << t->screen_text();
  t->type(" ");
  EXPECT_EQ(t->wait_exit(), 0);
  std::string log = read_file("kitdemo.log");
  EXPECT_NE(log.find("kitdemo"), std::string::npos) << log;
  EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 2) << log;  // start and exit
}

}  // namespace
