// The shadow screen's interpreter: the same bytes through libvterm and through
// the shadow must give the same screen; the ANSI.SYS points where BBS terminals
// differ from VT ones are checked on their own.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/shadow_text.h"
#include "kit/shadow.h"
#include "ref_terminal.h"

namespace {

std::string line80(char c = 'a') {
  std::string s(79, c);
  return s + 'Z';
}

// Every row filled with text in mixed colours, to erase into.
std::string filled_screen() {
  std::string s = "\x1b[0m\x1b[2J\x1b[H";
  for (int r = 1; r <= 25; ++r) {
    s += "\x1b[" + std::to_string(r) + ";1H\x1b[" + std::to_string(31 + r % 7) + "m";
    s += std::string(80, static_cast<char>('A' + r % 26));
  }
  return s;
}

ShadowScreen fed(const std::string& bytes) {
  ShadowScreen s;
  shadow_reset(s);
  shadow_feed(s, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return s;
}

struct SameAsTerminalCase {
  const char* name;
  std::string bytes;
};

class SameAsTerminal : public ::testing::TestWithParam<SameAsTerminalCase> {};

TEST_P(SameAsTerminal, EveryCellAttributeAndCursor) {
  const SameAsTerminalCase& c = GetParam();
  RefTerminal ref;
  ref.feed(c.bytes);
  ShadowScreen s = fed(c.bytes);
  EXPECT_EQ(screen_difference(ref, s), "");
}

// One byte at a time gives the same screen as one block (no state lost
// between calls).
TEST_P(SameAsTerminal, BytewiseFeedKeepsParserState) {
  const SameAsTerminalCase& c = GetParam();
  ShadowScreen whole = fed(c.bytes);
  ShadowScreen split;
  shadow_reset(split);
  for (char ch : c.bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    shadow_feed(split, &b, 1);
  }
  EXPECT_EQ(screen_difference(whole, split), "");
}

const SameAsTerminalCase kSameAsTerminal[] = {
    {"TextCrLf", "Hello\r\nWorld\r\n\r\n  indented"},
    {"LfKeepsColumn", "abc\ndef\n"},
    {"Moves", "\x1b[10;10HA\x1b[3AB\x1b[2BC\x1b[5CD\x1b[4DE\x1b[AF\x1b[0BG"},
    {"MovesClampAtEdges", "\x1b[AA\x1b[5DB\x1b[99BC\x1b[99CD\x1b[200AE"},
    {"PositionDefaultsAndClamp", "\x1b[0;0HA\x1b[;5HB\x1b[7HC\x1b[30;90HD\x1b[HE\x1b[12;40fF"},
    {"WrapIsDeferred", line80()},
    {"WrapOnNextCharacter", line80() + "X"},
    {"CrCancelsWrap", line80() + "\rX"},
    {"LfCancelsWrap", line80() + "\nX"},
    {"BsCancelsWrap", line80() + "\bX"},
    {"MoveCancelsWrap", line80() + "\x1b[CX"},
    {"ColourKeepsWrap", line80() + "\x1b[1;31mX"},
    {"EraseLineKeepsWrap", line80() + "\x1b[KX"},
    {"BellKeepsWrap", line80() + "\aX"},
    {"TabKeepsWrap", line80() + "\tX"},
    {"LastCellDoesNotScroll", "top\x1b[25;80HZ"},
    {"WrapAtBottomScrolls", "top\x1b[25;1H" + line80() + "X"},
    {"ScrollBlanksWithColour", "Top\x1b[25;1H\x1b[1;33;44mBottom\n\nX"},
    {"LongScroll", std::string(60, '\n') + "Last"},
    {"Tabs", "A\tB\tC\x1b[2;75H\tX\tY"},
    {"BackspaceAtColumnOne", "\bX\x1b[3;5H\b\bY"},
    {"EraseBelow", filled_screen() + "\x1b[12;40H\x1b[44m\x1b[J"},
    {"EraseBelowExplicit", filled_screen() + "\x1b[12;40H\x1b[0J"},
    {"EraseAbove", filled_screen() + "\x1b[12;40H\x1b[1;42m\x1b[1J"},
    {"EraseLineRight", filled_screen() + "\x1b[12;40H\x1b[K"},
    {"EraseLineLeft", filled_screen() + "\x1b[12;40H\x1b[45m\x1b[1K"},
    {"EraseWholeLine", filled_screen() + "\x1b[12;40H\x1b[2K"},
    {"ClearAndHome", filled_screen() + "\x1b[0;5;36;41m\x1b[2J\x1b[HX"},
    {"SgrBrightAndReset", "\x1b[1;31mA\x1b[0mB\x1b[1mC\x1b[22mD\x1b[mE"},
    {"SgrBlinkAndBackground", "\x1b[5;32;41mA\x1b[25mB\x1b[39mC\x1b[49mD\x1b[47;30mE"},
    {"SgrEveryColour", "\x1b[30mA\x1b[31mB\x1b[32mC\x1b[33mD\x1b[34mE\x1b[35mF\x1b[36mG\x1b[37mH"
                       "\x1b[40mI\x1b[41mJ\x1b[42mK\x1b[43mL\x1b[44mM\x1b[45mN\x1b[46mO\x1b[47mP"},
    {"SgrReverse", "\x1b[31;44mA\x1b[7mB\x1b[7mC\x1b[32mD\x1b[27mE\x1b[7;1;33mF\x1b[0mG"},
    {"SgrReverseErase", "\x1b[7;31;44m\x1b[2J\x1b[HA"},
    {"SgrBrightForeground", "\x1b[91mA\x1b[0;97;44mB"},
    {"EscSevenEight", "\x1b[31mA\x1b" "7\x1b[5;5H\x1b[32mB\x1b" "8C"},
    {"EscSevenEightAtWrap", line80() + "\x1b" "7\x1b[5;5HB\x1b" "8X"},
    {"PrivateSequencesConsumed", "A\x1b[?25lB\x1b[?25hC\x1b[=3hD"},
    {"CharsetChoiceConsumed", "A\x1b(BB\x1b)0C"},
    {"ControlsInsideSequence", "\x1b[5;1H\x1b[3\r;9HX\x1b[2\nCY"},
    {"EscapeRestartsSequence", "A\x1b[3\x1b[5;5HB"},
    {"FullReset", "\x1b[31;44mAB\x1b[10;10H\x1b" "cC"},
};

INSTANTIATE_TEST_SUITE_P(Interpreter, SameAsTerminal, ::testing::ValuesIn(kSameAsTerminal),
                         [](const auto& info) { return std::string(info.param.name); });

// Where BBS terminals (ANSI.SYS) and the shadow part from VT terminals.
TEST(ShadowAnsiSys, FormFeedClearsAndHomes) {
  ShadowScreen s = fed("\x1b[44mtext\x1b[5;5H\fX");
  EXPECT_EQ(s.cells[0][0].ch, 'X');
  EXPECT_EQ(s.cells[0][1].ch, ' ');
  EXPECT_EQ(s.cells[4][4].ch, ' ');
  EXPECT_EQ(s.cells[24][79].attr, 0x17);  // erased with the current colours
}

TEST(ShadowAnsiSys, EraseDisplayHomes) {
  ShadowScreen s = fed("\x1b[12;40Habc\x1b[2JX");
  EXPECT_EQ(s.cells[0][0].ch, 'X');
  EXPECT_EQ(s.cells[11][39].ch, ' ');
  EXPECT_EQ(s.row, 0);
  EXPECT_EQ(s.col, 1);
}

TEST(ShadowAnsiSys, SaveRestoreKeepsPositionOnly) {
  ShadowScreen s = fed("\x1b[5;10H\x1b[31m\x1b[s\x1b[1;1H\x1b[32mA\x1b[uB");
  EXPECT_EQ(s.cells[4][9].ch, 'B');
  EXPECT_EQ(s.cells[4][9].attr, 0x02);  // still green: ESC[u leaves the colour
  EXPECT_EQ(s.cells[0][0].ch, 'A');
}

// Faint and fast blink have no PC attribute, and a terminal keeps bold and
// does not blink for them: the shadow leaves the pen as it is.
TEST(ShadowAnsiSys, FaintAndFastBlinkLeaveThePen) {
  ShadowScreen s = fed("\x1b[1;31mA\x1b[2mB\x1b[6mC");
  EXPECT_EQ(s.cells[0][0].attr, 0x0C);
  EXPECT_EQ(s.cells[0][1].attr, 0x0C);
  EXPECT_EQ(s.cells[0][2].attr, 0x0C);
}

// CP437 puts glyphs where ASCII has controls: only NUL, BEL, BS, TAB, LF, VT,
// FF, CR and ESC act; every other byte is a character.
TEST(ShadowAnsiSys, Cp437GlyphBytesArePrinted) {
  std::string glyphs;
  for (int b = 1; b < 256; ++b) {
    if (b == 7 || (b >= 8 && b <= 13) || b == 27) continue;
    glyphs += static_cast<char>(b);
  }
  ShadowScreen s = fed(glyphs);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    int row = static_cast<int>(i) / 80, col = static_cast<int>(i) % 80;
    ASSERT_EQ(s.cells[row][col].ch, static_cast<unsigned char>(glyphs[i])) << "byte index " << i;
  }
  ShadowScreen nul = fed(std::string("A\0B\aC", 5));
  EXPECT_EQ(nul.cells[0][1].ch, 'B');
  EXPECT_EQ(nul.cells[0][2].ch, 'C');
}

TEST(ShadowAnsiSys, UnknownAndMalformedSequencesAreConsumed) {
  struct Case {
    const char* bytes;
    const char* row1;  // first 6 characters of row 1 afterwards
  };
  const Case cases[] = {
      {"A\x1b[5XB", "AB    "},                      // unknown final
      {"A\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18HB", "AB    "},  // too many params
      {"A\x1b[5 qB", "AB    "},                     // intermediate byte
      {"A\x1b[5:3mB", "AB    "},                    // colon sub-parameters
      {"A\x1b[99999999999999999999CB", "A     "},    // huge count, clamped: B in column 80
      {"A\x1b" "ZB", "AB    "},                     // unknown escape
  };
  for (const Case& c : cases) {
    ShadowScreen s = fed(c.bytes);
    EXPECT_EQ(ShadowText(s, 0, 0, 6), c.row1) << c.bytes;
    EXPECT_EQ(s.cells[0][1].attr, 0x07) << c.bytes;
  }
  ShadowScreen far = fed("A\x1b[99999999999999999999CB");
  EXPECT_EQ(far.cells[0][79].ch, 'B');
}

#ifndef NDEBUG
// The interpreter asserts its state instead of quietly resetting it: a state
// outside the table is a fault of the program, not of the bytes.
TEST(ShadowRobustnessDeathTest, BrokenStateIsAnAssertion) {
  ShadowScreen s;
  shadow_reset(s);
  s.state = 99;
  const unsigned char b = 'x';
  EXPECT_DEATH(shadow_feed(s, &b, 1), "state");
  shadow_reset(s);
  s.row = SHADOW_ROWS;
  EXPECT_DEATH(shadow_feed(s, &b, 1), "row");
}
#endif

// Whatever arrives, the cursor and parser stay inside their bounds.
TEST(ShadowRobustness, RandomBytesKeepTheCursorOnScreen) {
  std::mt19937 gen(12345);
  const char* pieces[] = {"\x1b[", "\x1b", ";", "999", "7", "H", "m", "J", "K", "\r", "\n", "\b",
                          "\t", "\f", "?", "s", "u", "A", "D", "0"};
  ShadowScreen s;
  shadow_reset(s);
  for (int i = 0; i < 200000; ++i) {
    std::string piece;
    if (gen() % 3 == 0) {
      piece = static_cast<char>(gen() & 0xFF);
    } else {
      piece = pieces[gen() % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    shadow_feed(s, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    ASSERT_GE(s.row, 0);
    ASSERT_LT(s.row, SHADOW_ROWS);
    ASSERT_GE(s.col, 0);
    ASSERT_LT(s.col, SHADOW_COLS);
    ASSERT_GE(s.nparams, 0);
    ASSERT_LE(s.nparams, SHADOW_MAX_PARAMS);
  }
}

}  // namespace
