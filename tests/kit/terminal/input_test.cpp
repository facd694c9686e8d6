// Line input and the field editor through the terminal: editing keys, the
// length and character-range bounds, Enter forms, cancel and full fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/od.h"
#include "kit_env.h"

namespace {

struct LineCase {
  const char* name;
  int len, low, high;
  std::string keys;
  std::string result;  // as the screen shows it (UTF-8)
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const LineCase kLines[] = {
    {"plain", 20, 32, 126, "hello world\r", "hello world"},
    {"backspace", 20, 32, 126, "hellx\bo\r", "hello"},
    {"del", 20, 32, 126, "abc\x7f\x7f" "z\r", "az"},
    {"erase before the start", 20, 32, 126, "\b\x7f" "ab\r", "ab"},
    {"length bound", 5, 32, 126, "abcdefgh\r", "abcde"},
    {"edit at the length bound", 3, 32, 126, "abcd\bxy\r", "abx"},
    {"digits only", 10, '0', '9', "1a2 b3\r", "123"},
    {"capitals only", 10, 'A', 'Z', "aBcD\r", "BD"},
    {"controls never enter", 20, 1, 255, "a\x01\x1b\tb\r", "ab"},
    // The caller is remote: his terminal types CP437 (0x82 is e acute).
    {"above the range", 20, 32, 127, "a\x82" "b\r", "ab"},
    {"cp437 letter in range", 20, 32, 255, "caf\x82\r", "caf\xC3\xA9"},
    {"empty line", 20, 32, 126, "\r", ""},
};

class LineInput : public ::testing::TestWithParam<LineCase>, public KitEnv {};

TEST_P(LineInput, EditsWithinBounds) {
  const LineCase& c = GetParam();
  auto t = start({"input", std::to_string(c.len), std::to_string(c.low), std::to_string(c.high)});
  ASSERT_TRUE(t->wait_for("Enter text:")) << t->screen_text();
  t->type(c.keys);
  ASSERT_TRUE(t->wait_for("INPUT DONE")) << t->screen_text();
  std::string want = "RESULT[" + c.result + "] LEN ";
  int r = find_row(*t, want);
  EXPECT_NE(r, 0) << t->screen_text();
  // The echo left on the prompt line is the text that was accepted.
  std::string prompt = "Enter text: " + c.result;
  EXPECT_EQ(t->row(1).substr(0, prompt.size()), prompt);
  EXPECT_EQ(t->row(1).find_first_not_of(' ', prompt.size()), std::string::npos) << t->row(1);
}

INSTANTIATE_TEST_SUITE_P(Kit, LineInput, ::testing::ValuesIn(kLines), CaseName());

class EnterKey : public ::testing::Test, public KitEnv {};

// CR LF and CR NUL are one Enter: the key after them is the next one typed,
// also when the LF arrives apart from its CR.
TEST_F(EnterKey, CrLfAndCrNulAreOneKey) {
  const std::string enters[] = {"\r\n", std::string("\r\0", 2), "\r"};
  for (const std::string& enter : enters) {
    KitEnv env;
    auto t = env.start({"input", "20", "32", "126"});
    ASSERT_TRUE(t->wait_for("Enter text:"));
    t->type("ok" + enter);
    ASSERT_TRUE(t->wait_for("INPUT DONE")) << t->screen_text();
    if (enter == "\r") t->type("\n");
    t->type("z");
    EXPECT_TRUE(t->wait_for("NEXT 122")) << t->screen_text();
  }
}

struct EditCase {
  const char* name;
  const char* format;
  const char* prefill;
  unsigned flags;
  std::string keys;
  const char* outcome;  // "EDIT <result> [<text>]"
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEdits[] = {
    {"new text", "**********", "", EDIT_FLAG_NORMAL, "Bob\r", "EDIT 2 [Bob]"},
    {"prefilled edited", "**********", "Sam", EDIT_FLAG_EDIT_STRING, "\b\bue\r", "EDIT 2 [Sue]"},
    {"prefill ignored without the flag", "**********", "Sam", EDIT_FLAG_NORMAL, "Al\r",
     "EDIT 2 [Al]"},
    {"cursor left then erase", "**********", "Sam", EDIT_FLAG_EDIT_STRING, "\x1b[D\b\r",
     "EDIT 2 [Sm]"},
    {"cancel keeps the buffer", "**********", "Sam", EDIT_FLAG_EDIT_STRING | EDIT_FLAG_ALLOW_CANCEL,
     "xyz\x1b", "EDIT 1 [Sam]"},
    {"full field stops taking keys", "***", "", EDIT_FLAG_NORMAL, "abcd\r", "EDIT 2 [abc]"},
    {"full field finishes", "999", "", EDIT_FLAG_AUTO_ENTER, "1a23", "EDIT 2 [123]"},
    {"digit positions", "9*9", "", EDIT_FLAG_NORMAL, "xa1bc2\r", "EDIT 2 [1b2]"},
};

class FieldEdit : public ::testing::TestWithParam<EditCase>, public KitEnv {};

TEST_P(FieldEdit, Outcome) {
  const EditCase& c = GetParam();
  auto t = start({"edit", c.format, c.prefill, std::to_string(c.flags)});
  ASSERT_TRUE(t->wait_for("Edit the field:")) << t->screen_text();
  // The field is drawn at row 5, column 10, prefilled only when asked.
  std::string shown = (c.flags & EDIT_FLAG_EDIT_STRING) ? c.prefill : "";
  ASSERT_TRUE(t->wait_until([&] {
    return t->row(5).substr(9, shown.size() + 1) == shown + " " && t->cell(5, 10).attr == 0x70;
  })) << t->row(5);
  t->type(c.keys);
  ASSERT_TRUE(t->wait_for("EDIT DONE")) << t->screen_text();
  EXPECT_EQ(t->row(10).substr(0, strlen(c.outcome) + 1), std::string(c.outcome) + " ");
  // The field shows the final text in the normal colour.
  std::string text = c.outcome;
  text = text.substr(text.find('[') + 1);
  text.pop_back();
  EXPECT_EQ(t->row(5).substr(9, text.size() + 1), text + " ");
  EXPECT_EQ(t->cell(5, 10).attr, 0x1F);
}

INSTANTIATE_TEST_SUITE_P(Kit, FieldEdit, ::testing::ValuesIn(kEdits), CaseName());

}  // namespace
