// What reaches the wire: outside text with '%' and control bytes, and CP437
// box characters as single bytes (or UTF-8 on a local UTF-8 console).
#include <gtest/gtest.h>

#include <string>

#include "kit_env.h"

namespace {

struct TextCase {
  const char* name;
  std::string text;   // as it came from outside (CP437)
  std::string shown;  // what the caller's screen shows (UTF-8)
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase kTexts[] = {
    {"percent", "100% sure %s %d %n %%", "100% sure %s %d %n %%"},
    {"escape clear", "a\x1b[2Jb", "a[2Jb"},
    {"escape colour", "x\x1b[31my", "x[31my"},
    {"controls", "bell\atab\tcr\rlf\nend\x7f!", "belltabcrlfend!"},
    {"cp437 letters", "caf\x82 \xB0\xDB", "caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x88"},
};

class OutsideText : public ::testing::TestWithParam<TextCase>, public KitEnv {};

TEST_P(OutsideText, PrintsLiterallyOrDropsControls) {
  const TextCase& c = GetParam();
  auto t = start({"text", c.text});
  ASSERT_TRUE(t->wait_for("TEXT DONE")) << t->screen_text();
  // Once through od_print_text, once as an od_printf %s argument.
  for (const char* marker : {"T1<", "T2<"}) {
    std::string want = marker + c.shown + ">";
    int r = find_row(*t, marker);
    ASSERT_NE(r, 0) << t->screen_text();
    EXPECT_EQ(t->row(r).substr(0, want.size()), want) << marker;
    EXPECT_EQ(t->row(r).find_first_not_of(' ', want.size()), std::string::npos) << t->row(r);
    for (int col = 4; col < 4 + 3; ++col) EXPECT_EQ(t->cell(r, col).attr, 0x07) << marker;
  }
  std::string sent = t->raw().substr(t->raw().find("T1<"));
  for (const char* bad : {"\x1b[2J", "\x1b[31m", "\a", "\t", "\x7f"})
    EXPECT_EQ(sent.find(bad), std::string::npos) << "control sequence passed through";
}

INSTANTIATE_TEST_SUITE_P(Kit, OutsideText, ::testing::ValuesIn(kTexts), CaseName());

class OutsideColours : public ::testing::Test, public KitEnv {};

TEST_F(OutsideColours, ColourNamesInOutsideTextStillWork) {
  auto t = start({"text", "`bright red`Hot``%s"});
  ASSERT_TRUE(t->wait_for("TEXT DONE")) << t->screen_text();
  int r = find_row(*t, "T1<");
  ASSERT_NE(r, 0);
  EXPECT_EQ(t->row(r).substr(0, 10), "T1<Hot`%s>");
  for (int col = 4; col <= 9; ++col) EXPECT_EQ(t->cell(r, col).attr, 0x0C) << col;
  EXPECT_EQ(t->cell(r, 10).attr, 0x07);
}

struct BoxCase {
  const char* name;
  std::vector<std::string> env;
  const char* config;  // kit configuration file, "" for none
  bool local;          // a local visit (speed 0), else a caller at 38400
  bool utf8;           // the console gets UTF-8
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxes[] = {
    {"cp437_keyword_on_utf8_console", {}, "Charset CP437\n", true, false},
    {"no_keyword_on_utf8_console", {}, "", true, false},  // CP437 by default
    {"auto_in_c_locale", {"LANG=C"}, "Charset AUTO\n", true, false},
    {"auto_lc_all_overrides_lang", {"LC_ALL=C"}, "Charset AUTO\n", true, false},
    {"auto_on_local_utf8_console", {}, "Charset AUTO\n", true, true},
    // A door on a board's pty inherits its UTF-8 locale; the caller is remote.
    {"auto_for_a_remote_caller", {}, "Charset AUTO\n", false, false},
    {"utf8_keyword_in_c_locale", {"LANG=C"}, "Charset UTF8\n", false, true},
};

class BoxBytes : public ::testing::TestWithParam<BoxCase>, public KitEnv {};

TEST_P(BoxBytes, ReachTheWireAsSingleBytesUnlessTranslated) {
  const BoxCase& c = GetParam();
  std::vector<std::string> args;
  if (*c.config) {
    write_file("kit.cfg", c.config);
    args = {"--config", path("kit.cfg")};
  }
  if (c.local) args.push_back("--local");
  args.push_back("boxes");
  auto t = start(args, c.env, /*cp437_wire=*/!c.utf8);
  ASSERT_TRUE(t->wait_for("BOXES DONE")) << t->screen_text();
  const std::string& raw = t->raw();
  if (c.utf8) {
    EXPECT_NE(raw.find("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90"), std::string::npos);
    EXPECT_EQ(raw.find('\xDA'), std::string::npos);
  } else {
    EXPECT_NE(raw.find("\xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB \xC9\xCD\xBB"), std::string::npos);
    EXPECT_EQ(raw.find('\xE2'), std::string::npos) << "UTF-8 on a CP437 wire";
  }
  // Either way the caller's terminal shows the same box.
  EXPECT_EQ(t->row(8).substr(0, std::string("┌──┐ ░▒▓█ ╔═╗").size()), "┌──┐ ░▒▓█ ╔═╗");
  const struct {
    int row, col;
    const char* glyph;
  } corners[] = {{2, 2, "┌"}, {2, 10, "─"}, {2, 20, "┐"}, {4, 2, "│"},
                 {4, 20, "│"}, {6, 2, "└"}, {6, 11, "─"}, {6, 20, "┘"}};
  for (const auto& k : corners)
    EXPECT_EQ(t->cell(k.row, k.col).text, k.glyph) << k.row << "," << k.col;
}

INSTANTIATE_TEST_SUITE_P(Kit, BoxBytes, ::testing::ValuesIn(kBoxes), CaseName());

}  // namespace
