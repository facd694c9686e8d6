// The configuration reader: kit keywords kept, every line handed to the
// module's callback with its keyword in upper case, DOS files and odd lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "kit/config.h"
#include "kit/log.h"
#include "kit/od.h"

namespace {

std::vector<std::pair<std::string, std::string>> g_seen;

void remember(char* keyword, char* value) { g_seen.emplace_back(keyword, value); }

class ConfigReader : public ::testing::Test {
 protected:
  void SetUp() override {
    od_control = OdControl{};
    od_control.od_config_function = remember;
    g_seen.clear();
  }

  void write_file(const std::string& text) { WriteWholeFile(path_, text); }

  TempDir dir_;
  const std::string path_ = dir_.file("kit.cfg");
};

TEST_F(ConfigReader, KitKeepsItsKeywordsAndModuleSeesEveryLine) {
  write_file(
      "; comment line\r\n"
      "\r\n"
      "   SysopName   Ann Smith  \r\n"
      "SYSTEMNAME The Cellar\r\n"
      "bbsdir /srv/yolm/\r\n"
      "DisableLogging\r\n"
      "Charset utf-8\r\n"
      "InactivityTimeout 120\r\n"
      "\tPollTime\t 75 \r\n"
      "  ; indented comment\n"
      "Nodes 4");  // no line end at the end of the file
  ASSERT_TRUE(kit_read_config(path_.c_str()));
  EXPECT_STREQ(od_control.sysop_name, "Ann Smith");
  EXPECT_STREQ(od_control.system_name, "The Cellar");
  EXPECT_STREQ(od_control.bbs_dir, "/srv/yolm/");
  EXPECT_TRUE(od_control.od_disable_logging);
  EXPECT_EQ(od_control.od_charset, OdCharset::Utf8);
  EXPECT_EQ(od_control.od_inactivity, 120);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"SYSOPNAME", "Ann Smith"}, {"SYSTEMNAME", "The Cellar"}, {"BBSDIR", "/srv/yolm/"},
      {"DISABLELOGGING", ""},     {"CHARSET", "utf-8"},        {"INACTIVITYTIMEOUT", "120"},
      {"POLLTIME", "75"},         {"NODES", "4"},
  };
  EXPECT_EQ(g_seen, want);
}

TEST_F(ConfigReader, CharsetWords) {
  const std::pair<const char*, OdCharset> cases[] = {
      {"Charset CP437\n", OdCharset::Cp437},
      {"Charset klingon\n", OdCharset::Cp437},  // unknown: left as it was
      {"Charset UTF8\n", OdCharset::Utf8},
      {"Charset auto\n", OdCharset::Auto},
  };
  od_control.od_charset = OdCharset::Utf8;
  for (const auto& c : cases) {
    write_file(c.first);
    ASSERT_TRUE(kit_read_config(path_.c_str()));
    EXPECT_EQ(od_control.od_charset, c.second) << c.first;
  }
}

TEST_F(ConfigReader, StopsAtCtrlZAndCutsLongLines) {
  std::string long_value(2000, 'v');
  write_file("DOORDIR " + long_value + "\r\nNodes 2\r\n\x1aNodes 9\r\n");
  ASSERT_TRUE(kit_read_config(path_.c_str()));
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].first, "DOORDIR");
  EXPECT_GT(g_seen[0].second.size(), 400u);
  EXPECT_LT(g_seen[0].second.size(), 2000u);
  EXPECT_EQ(g_seen[0].second.find_first_not_of('v'), std::string::npos);
  EXPECT_EQ(g_seen[1], (std::pair<std::string, std::string>("NODES", "2")));
}

TEST_F(ConfigReader, LongKitValuesAreCutToTheirFields) {
  write_file("SysopName " + std::string(300, 's') + "\n");
  ASSERT_TRUE(kit_read_config(path_.c_str()));
  EXPECT_EQ(std::string(od_control.sysop_name), std::string(sizeof od_control.sysop_name - 1, 's'));
}

TEST_F(ConfigReader, MissingFile) {
  EXPECT_FALSE(kit_read_config(path_.c_str()));
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace

namespace {

// A configuration file that is a FIFO is refused without waiting for a
// writer; a huge one (sparse, 1 GiB) is read only as far as a configuration
// can reach, its lines before that point applied, and the log told.
TEST_F(ConfigReader, AFifoOrAHugeFileNeverStallsTheStart) {
  const std::string fifo = dir_.file("fifo.cfg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  EXPECT_FALSE(kit_read_config(fifo.c_str()));

  write_file("SysopName Ann Smith\r\n");
  ASSERT_EQ(truncate(path_.c_str(), off_t{1} << 30), 0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(kit_read_config(path_.c_str()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_STREQ(od_control.sysop_name, "Ann Smith");
  EXPECT_EQ(g_seen.size(), 1u);  // the run of NULs is one line, cut by the limit: not applied

  std::snprintf(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "%s",
                dir_.file("kit.log").c_str());
  ASSERT_TRUE(kit_log_open());
  kit_log_config_warnings();
  kit_log_close();
  EXPECT_NE(ReadWholeFile(dir_.file("kit.log")).find("the rest was not read"), std::string::npos);
}

}  // namespace
