// Backquoted colour names as a caller's terminal shows them: every name of
// the demo's table has its sample drawn in the expected PC attribute.
#include <gtest/gtest.h>

#include "kit_env.h"

namespace {

struct ColourCase {
  const char* words;    // as written between the backquotes
  unsigned char attr;   // fg (+8 bright) | bg << 4 | 0x80 blink
};

// Each description replaces the whole attribute: no "on" = black background,
// no "bright" = dark (yellow is bright unless "dark"), unknown words are
// ignored and a description without a known word changes nothing.
const ColourCase kColours[] = {
    {"bright green", 0x0A},
    {"dark green", 0x02},
    {"green", 0x02},
    {"BRIGHT CYAN", 0x0B},
    {"Bright Red Flashing", 0x8C},
    {"bright flashing red", 0x8C},
    {"red on white", 0x74},
    {"bright white on blue", 0x1F},
    {"bright cyan on blue", 0x1B},
    {"black on white", 0x70},
    {"bright black", 0x08},
    {"magenta", 0x05},
    {"yellow", 0x0E},
    {"bright yellow", 0x0E},
    {"dark yellow", 0x06},
    {"brown", 0x06},
    {"white", 0x07},
    {"bright white", 0x0F},
    {"gray", 0x07},
    {"brite white", 0x07},
    {"blue blinking", 0x81},
    {"unknown word", 0x0C},  // "`bright red`" then "`nonsense`"
};

class Colours : public ::testing::Test, public KitEnv {};

TEST_F(Colours, NamesGiveTheirAttributeOnTheCallersScreen) {
  auto t = start({"colours"});
  ASSERT_TRUE(t->wait_for("COLOURS DONE")) << t->screen_text();
  for (const ColourCase& c : kColours) {
    std::string label = c.words;
    label.resize(30, ' ');
    int r = find_row(*t, label);
    ASSERT_NE(r, 0) << "no row for " << c.words << "\n" << t->screen_text();
    EXPECT_EQ(t->cell(r, 1).attr, 0x07) << c.words;
    for (int col = 31; col <= 34; ++col) {
      TermCell cell = t->cell(r, col);
      EXPECT_EQ(cell.text, "X") << c.words;
      EXPECT_EQ(cell.attr, c.attr) << c.words << " column " << col;
    }
    EXPECT_EQ(t->cell(r, 35).text, " ") << c.words << ": description text leaked";
  }
  int r = find_row(*t, "doubled backquote");
  ASSERT_NE(r, 0);
  EXPECT_EQ(t->row(r).substr(30, 4), "a`b ");
}

TEST_F(Colours, PlainCallerGetsTheTextWithoutSequences) {
  auto t = start({"--plain", "colours"});
  ASSERT_TRUE(t->wait_for("COLOURS DONE")) << t->screen_text();
  EXPECT_EQ(t->raw().find('\x1b'), std::string::npos);
  EXPECT_EQ(t->raw().find('`'), t->raw().find("a`b") + 1);  // only the doubled one
  std::string label = "bright white on blue";
  label.resize(30, ' ');
  int r = find_row(*t, label);
  ASSERT_NE(r, 0) << t->screen_text();
  EXPECT_EQ(t->row(r).substr(30, 5), "XXXX ");
  EXPECT_EQ(t->cell(r, 31).attr, 0x07);
}

}  // namespace
