// The wire: CP437 bytes as they are or translated to UTF-8 for a local
// console, typed UTF-8 turned back into CP437, and carrier loss on the line.
#include <gtest/gtest.h>
#include <signal.h>

#include "kit_fixture.h"

namespace {

TEST(Cp437Table, GlyphsOfBoxAndControlBytes) {
  struct {
    unsigned char ch;
    uint32_t cp;
  } cases[] = {
      {0xC4, 0x2500}, {0xDA, 0x250C}, {0xB3, 0x2502}, {0xBA, 0x2551}, {0xB1, 0x2592},
      {0xDB, 0x2588}, {0x05, 0x2663}, {0x01, 0x263A}, {0x1E, 0x25B2}, {0x82, 0x00E9},
      {0xE1, 0x00DF}, {0xFF, 0x00A0}, {'A', 'A'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.ch), c.cp) << int(c.ch);
    if (c.ch >= 0x80) {
      EXPECT_EQ(unicode_to_cp437(c.cp), c.ch) << int(c.ch);
    }
  }
  EXPECT_EQ(unicode_to_cp437(0x20AC), 0);  // the euro sign has no CP437 byte
}

using Wire = KitIo;

TEST_F(Wire, Cp437GoesOutAsSingleBytes) {
  od_disp_str("\xDA\xC4\xBF\x05");
  EXPECT_EQ(sent(), "\xDA\xC4\xBF\x05");
}

TEST_F(Wire, Utf8ConsoleGetsGlyphs) {
  od_control.od_charset = OdCharset::Utf8;
  wire_configure();
  od_disp_str("\xDA\xC4\xB3\x05\x82\x7F");
  // DEL is a glyph to the shadow too: a console that swallowed it would fall
  // a column behind.
  EXPECT_EQ(sent(), "┌─│♣é⌂");
}

TEST_F(Wire, TranslationLeavesControlsAndEscapeSequencesAlone) {
  od_control.od_charset = OdCharset::Utf8;
  wire_configure();
  // Terminal controls keep their meaning (a form feed is sent as the clear and
  // home it means on the shadow); bytes of a sequence are not glyphs.
  od_disp_str("\a\b\t\n\f\r\x1b[1;31m\x01\x1b[0m\x1b[2;3Hx");
  EXPECT_EQ(sent(), "\a\b\t\n\x1b[2J\x1b[H\r\x1b[1;31m☺\x1b[0m\x1b[2;3Hx");
}

// A byte of 0x80 or more never reaches a UTF-8 console raw, also where the
// translator believed itself inside a sequence.
TEST_F(Wire, TranslationNeverPassesRawHighBytes) {
  od_control.od_charset = OdCharset::Utf8;
  wire_configure();
  const char in1[] = "AB \x1b[3 \xDB\xDB mC";
  wire_write(in1, sizeof in1 - 1);
  EXPECT_EQ(sent(), "AB \x1b[3 \u2588\u2588 mC");
  const char in2[] = "\x1b\xDBx\x1b(\xB0";
  wire_write(in2, sizeof in2 - 1);
  EXPECT_EQ(sent(), "\x1b\u2588x\x1b(\u2591");
}

TEST_F(Wire, AutoDoesNotTranslateIntoAPipe) {
  od_control.od_charset = OdCharset::Auto;
  setenv("LC_ALL", "C.UTF-8", 1);
  wire_configure();
  od_disp_str("\xC4");
  EXPECT_EQ(sent(), "\xC4");
  unsetenv("LC_ALL");
}

TEST_F(Wire, TypedUtf8BecomesCp437) {
  od_control.od_charset = OdCharset::Utf8;
  wire_configure();
  type("é─€A\xC3");  // the euro sign has no CP437 byte; \xC3 is cut off
  EXPECT_EQ(static_cast<unsigned char>(od_get_key(false)), 0x82);
  EXPECT_EQ(static_cast<unsigned char>(od_get_key(false)), 0xC4);
  EXPECT_EQ(od_get_key(false), 'A');
  EXPECT_EQ(od_get_key(false), 0);
  type("\xA9x");  // ...and its tail arrives later: U+00E9 again
  EXPECT_EQ(static_cast<unsigned char>(od_get_key(false)), 0x82);
  EXPECT_EQ(od_get_key(false), 'x');
}

TEST_F(Wire, WriteErrorMeansCarrierLost) {
  signal(SIGPIPE, SIG_IGN);
  close(out_[0]);
  out_[0] = -1;
  EXPECT_FALSE(wire_carrier_lost());
  od_disp_str("hello");
  kit_flush();
  EXPECT_TRUE(wire_carrier_lost());
  EXPECT_FALSE(od_carrier());
  od_disp_str("more");  // dropped without a fuss
  kit_flush();
}

TEST_F(Wire, EndOfInputMeansCarrierLost) {
  close(keys_[1]);
  keys_[1] = -1;
  unsigned char buf[8];
  EXPECT_TRUE(wire_wait(5000));
  EXPECT_EQ(wire_read(buf, sizeof buf), 0u);
  EXPECT_TRUE(wire_carrier_lost());
}

}  // namespace
