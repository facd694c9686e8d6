// Colour descriptions between backquotes: the word table and what reaches the
// caller (SGR for ANSI callers, nothing for plain ones).
#include <gtest/gtest.h>

#include <cstring>

#include "kit/colour.h"
#include "kit_fixture.h"

namespace {

// attr is a PC attribute byte: foreground in the low nibble with 0x08 for bright, background in
// bits 4-6, and 0x80 for flashing. For example, "blue on red" is 0x41: background 4 (red),
// foreground 1 (blue).
struct ColourCase {
  const char* description;
  int attr;  // -1: not a colour description (attribute left alone)
};

TEST(ColourNames, WordsGiveAttributes) {
  const ColourCase cases[] = {
      {"bright green", 0x0A},
      {"BRIGHT GREEN", 0x0A},
      {"Bright red flashing", 0x8C},
      {"Bright White", 0x0F},
      {"white", 0x07},
      {"grey", 0x07},
      {"gray", 0x07},
      {"bright black", 0x08},
      {"light blue", 0x09},
      {"Dark Green", 0x02},
      {"yellow", 0x0E},
      {"dark yellow", 0x06},
      {"brown", 0x06},
      {"cyan", 0x03},
      {"magenta", 0x05},
      {"blue on red", 0x41},
      {"bright cyan on blue", 0x1B},
      {"red on yellow", 0x64},  // a background has no brightness
      {"on green", 0x27},       // no foreground named: grey
      {"flash magenta", 0x85},
      {"blinking brown", 0x86},
      {"  bright\t  green  ", 0x0A},
      {"red sparkly", 0x04},  // unknown words are ignored
      {"sparkly", -1},
      {"", -1},
  };
  for (const ColourCase& c : cases) {
    // 0x5A is a marker value: an unrecognised description must leave the attribute exactly as it
    // was.
    unsigned char attr = 0x5A;
    bool known = parse_colour(c.description, strlen(c.description), &attr);
    if (c.attr < 0) {
      EXPECT_FALSE(known) << c.description;
      EXPECT_EQ(attr, 0x5A) << c.description;
    } else {
      EXPECT_TRUE(known) << c.description;
      EXPECT_EQ(attr, c.attr) << c.description;
    }
  }
}

using ColourOutput = KitIo;

// Each SGR begins with 0 (reset), adds 1 for bright and 5 for flashing, then 3x foreground and 4x
// background. PC blue (1) becomes ANSI 34 and PC red (4) becomes ANSI 31. The shadow screen keeps
// the PC attribute.
TEST_F(ColourOutput, AnsiCallerGetsSgrWithPcColoursMapped) {
  od_printf("`bright green`Hi");
  EXPECT_EQ(sent(), "\x1b[0;1;32;40mHi");
  EXPECT_EQ(kit_shadow().attr, 0x0A);
  // Blue and red trade places between PC and ANSI numbering.
  od_printf("`blue on red`x`Bright red flashing`y");
  EXPECT_EQ(sent(), "\x1b[0;34;41mx\x1b[0;1;5;31;40my");
}

// Descriptions ignore case, so `RED` gives the attribute already set and no second SGR is sent.
TEST_F(ColourOutput, SameAttributeIsNotSentAgain) {
  od_printf("`red`a`RED`b");
  EXPECT_EQ(sent(), "\x1b[0;31;40mab");
}

// With ANSI off, no sequence reaches the caller, but the shadow attribute still changes, ending at
// cyan 0x03.
TEST_F(ColourOutput, PlainCallerGetsTextOnlyButShadowFollows) {
  od_control.user_ansi = false;
  od_printf("`bright red`alarm`cyan`!");
  EXPECT_EQ(sent(), "alarm!");
  EXPECT_EQ(kit_shadow().attr, 0x03);
}

// The RIP flag alone is enough to get SGR output.
TEST_F(ColourOutput, RipCallerCountsAsAnsi) {
  od_control.user_ansi = false;
  od_control.user_rip = true;
  od_printf("`green`g");
  EXPECT_EQ(sent(), "\x1b[0;32;40mg");
}

// Each case compares only what its own od_print_text sent. A doubled backquote prints one
// backquote, so four backquotes print two.
TEST_F(ColourOutput, BackquoteEdgeCases) {
  struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a``b", "a`b"},
      {"````", "``"},
      {"`sparkly`x", "x"},            // unknown description: nothing changes
      {"tail `open", "tail `open"},   // unclosed backquote prints as it is
      {"`", "`"},
  };
  for (const auto& c : cases) {
    od_print_text(c.text);
    EXPECT_EQ(sent(), c.expected) << c.text;
  }
}

// colour_plain_text must give exactly what a plain caller is sent, control characters such as bell
// and ESC included.
TEST_F(ColourOutput, PlainTextIsWhatAPlainCallerIsSent) {
  od_control.user_ansi = false;
  const char* texts[] = {
      "`Bright Green`Kestrel`bright red` hit you",
      "a``b`sparkly`c",
      "tail `open",
      "bell\a and \x1b[2J`green`",
      "`",
  };
  for (const char* text : texts) {
    od_print_text(text);
    char plain[120];
    colour_plain_text(text, plain, sizeof plain);
    EXPECT_EQ(plain, sent()) << text;
  }
  char small[5];
  colour_plain_text("`red`Kestrel", small, sizeof small);
  // A 5-byte buffer holds four characters and the terminator, so the text is cut to "Kest".
  EXPECT_STREQ(small, "Kest");
}

}  // namespace
