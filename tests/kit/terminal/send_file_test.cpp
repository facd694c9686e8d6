// Screen files through the terminal: a key stops a long file at a line end
// and is consumed; text files get CR LF and lose ESC; a missing file fails.
#include <gtest/gtest.h>

#include <string>

#include "kit_env.h"

namespace {

class SendFile : public ::testing::Test, public KitEnv {};

TEST_F(SendFile, KeyStopsTheDisplayAtALineEnd) {
  // Far more than the pty holds: the kit is still sending when the key comes.
  std::string text;
  char line[40];
  for (int i = 1; i <= 20000; ++i) {
    snprintf(line, sizeof line, "Line %05d of the long file end\n", i);
    text += line;
  }
  write_file("LONG.ASC", text);
  auto t = start({"send", "LONG.ASC"});
  ASSERT_TRUE(t->wait_for_raw("Line 00001")) << t->screen_text();
  t->type("x");
  ASSERT_TRUE(t->wait_for("SENT 1 NEXT 0", 15000)) << t->screen_text();
  const std::string& raw = t->raw();
  EXPECT_EQ(raw.find("Line 20000"), std::string::npos) << "the key did not stop the file";
  // The display stopped after a whole line: the last one sent ends in CR LF.
  size_t last = raw.rfind("Line ");
  ASSERT_NE(last, std::string::npos);
  size_t end = raw.find("end", last);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(raw.substr(end, 5), "end\r\n");
  EXPECT_EQ(raw.find("\n", raw.find("Line 00001")), raw.find("\r\n", raw.find("Line 00001")) + 1)
      << "LF alone became CR LF";
}

TEST_F(SendFile, TextFileDropsEscapeAndMissingFileFails) {
  write_file("ESC.ASC", "one\x1b[2Jtwo\r\nthree\n");
  auto t = start({"send", "ESC.ASC"});
  ASSERT_TRUE(t->wait_for("SENT 1 NEXT 0")) << t->screen_text();
  EXPECT_NE(find_row(*t, "one[2Jtwo "), 0) << t->screen_text();
  EXPECT_NE(find_row(*t, "three "), 0) << t->screen_text();

  KitEnv other;
  auto m = other.start({"send", "NOFILE.ANS"});
  EXPECT_TRUE(m->wait_for("SENT 0 NEXT 0")) << m->screen_text();
}

}  // namespace
