// The field editor: prefilled text, editing keys, formats, cancel and
// finish-when-full; the field on the shadow screen tells what the caller saw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/shadow_text.h"
#include "kit_fixture.h"

namespace {

// Helpers that turn 1-based screen positions into the shadow screen's 0-based cell indices.
class EditStr : public KitIo {
 protected:
  // The field's characters on the shadow screen (row/col 1-based).
  std::string field(int row, int col, int len) { return ShadowText(kit_shadow(), row - 1, col - 1, len); }
  unsigned char attr_at(int row, int col) { return kit_shadow().cells[row - 1][col - 1].attr; }
};

TEST_F(EditStr, EditsAndAccepts) {
  // Prefill from the buffer, let ESC cancel, and accept as soon as the field is full, without
  // Enter.
  const unsigned kFlags = EDIT_FLAG_EDIT_STRING | EDIT_FLAG_ALLOW_CANCEL | EDIT_FLAG_AUTO_ENTER;
  struct {
    const char* name;
    const char* start;
    const char* format;
    unsigned flags;
    std::string keys;
    int result;
    const char* text;
  } cases[] = {
      {"prefilled", "ab", "*****", kFlags, "c\r", EDIT_RETURN_ACCEPT, "abc"},
      {"not prefilled", "ab", "*****", EDIT_FLAG_NORMAL, "c\r", EDIT_RETURN_ACCEPT, "c"},
      {"erase", "", "*****", kFlags, "abc\b\x7f" "d\r", EDIT_RETURN_ACCEPT, "ad"},
      {"digits only", "", "9999", kFlags, "1x2 3\r", EDIT_RETURN_ACCEPT, "123"},
      {"full field ends it", "", "999", kFlags, "1x23", EDIT_RETURN_ACCEPT, "123"},
      {"full field waits for Enter", "", "999", EDIT_FLAG_NORMAL, "1234\b5\r", EDIT_RETURN_ACCEPT,
       "125"},
      {"arrows overwrite", "", "*****", kFlags, "abc\x1b[D\x1b[DX\r", EDIT_RETURN_ACCEPT, "aXc"},
      {"cancel", "old", "*****", kFlags, "x\x1b", EDIT_RETURN_CANCEL, "old"},
      {"ESC ignored without cancel", "", "*****", EDIT_FLAG_NORMAL, "a\x1b" "b\r",
       EDIT_RETURN_ACCEPT, "ab"},
      {"controls never enter", "", "*****", kFlags, "a\x01\tb\r", EDIT_RETURN_ACCEPT, "ab"},
  };
  // Each case queues its keys and edits a field at row 5, column 10. The format decides what is
  // kept: '9' drops non-digits, as "1x2 3" gives "123". A left arrow (ESC [ D) moves back so the
  // next key overwrites, as "abc" with two left arrows and X gives "aXc".
  for (const auto& c : cases) {
    type(c.keys);
    char buffer[16];
    strcpy(buffer, c.start);
    int result = od_edit_str(buffer, c.format, 5, 10, 0x03, 0x21, '\xB1', c.flags);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_STREQ(buffer, c.text) << c.name;
    // The editor must take exactly its own keys. The following sent() drops the output, so the
    // next case starts clean.
    EXPECT_EQ(od_get_key(false), 0) << c.name << ": keys left over";
    sent();
  }
}

TEST_F(EditStr, FieldIsDrawnWithBlanksThenInNormalColour) {
  type("c\r");
  char buffer[16] = "ab";
  od_edit_str(buffer, "******", 3, 20, 0x03, 0x21, '\xB1', EDIT_FLAG_EDIT_STRING);
  std::string out = sent();
  // While editing, the field is drawn in the highlight colour with the 0xB1 blank filling the
  // unused places. After Enter it is redrawn with spaces in the normal colour 0x03.
  EXPECT_NE(out.find("ab\xB1\xB1\xB1\xB1"), std::string::npos);  // highlight, blanks
  EXPECT_EQ(field(3, 20, 6), "abc   ");
  for (int col = 20; col < 26; ++col) EXPECT_EQ(attr_at(3, col), 0x03) << col;
  // The shadow keeps the cursor 0-based: row 2, column 22 is screen row 3, column 23, just past
  // "abc" in columns 20-22.
  EXPECT_EQ(kit_shadow().row, 2);
  EXPECT_EQ(kit_shadow().col, 22);  // after the text
}

TEST_F(EditStr, KeyAfterAFullFieldStaysForTheNextRead) {
  type("12345");
  char buffer[8] = "";
  // Auto-enter accepts after three digits, so '4' and '5' stay queued and the next read gets '4'.
  EXPECT_EQ(od_edit_str(buffer, "999", 1, 1, 7, 0x70, ' ', EDIT_FLAG_AUTO_ENTER),
            EDIT_RETURN_ACCEPT);
  EXPECT_STREQ(buffer, "123");
  EXPECT_EQ(od_get_key(false), '4');
}

TEST_F(EditStr, PlainCallerTypesInline) {
  od_control.user_ansi = false;
  // A plain caller gets no positioning. The prefilled "x" is echoed, a backspace erases with "\b
  // \b", and the arrow sequence is dropped without output or effect.
  type("ab\bc\x1b[D\r");
  char buffer[16] = "x";
  EXPECT_EQ(od_edit_str(buffer, "*****", 5, 10, 0x03, 0x21, '\xB1', EDIT_FLAG_EDIT_STRING),
            EDIT_RETURN_ACCEPT);
  EXPECT_STREQ(buffer, "xac");
  EXPECT_EQ(sent(), "xab\b \bc");  // no sequences, no blanks
}

TEST_F(EditStr, BadArguments) {
  char buffer[8] = "x";
  // An empty format or a null buffer is refused with EDIT_RETURN_ERROR, and the buffer is left
  // unchanged.
  EXPECT_EQ(od_edit_str(buffer, "", 1, 1, 7, 7, ' ', 0), EDIT_RETURN_ERROR);
  EXPECT_EQ(od_edit_str(nullptr, "***", 1, 1, 7, 7, ' ', 0), EDIT_RETURN_ERROR);
  EXPECT_STREQ(buffer, "x");
}

}  // namespace
