// Keys that terminals send as escape sequences, through a pty: each is one
// key, never text, at line input, in a digits-only field, at a hot-key read,
// at a polling menu and at od_get_answer, also when a slow line delivers the
// bytes one read at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_env.h"

namespace {

struct KeySeq {
  const char* name;
  std::string bytes;
};

// Every arrow, editing and function key form the kit decodes, and two it
// does not know (which are swallowed whole all the same).
const std::vector<KeySeq> kKeySequences = {
    {"up", "\x1b[A"},        {"down", "\x1b[B"},       {"right", "\x1b[C"},
    {"left", "\x1b[D"},      {"ss3 up", "\x1bOA"},     {"ss3 down", "\x1bOB"},
    {"ss3 right", "\x1bOC"}, {"ss3 left", "\x1bOD"},   {"home", "\x1b[H"},
    {"end", "\x1b[F"},       {"home 1~", "\x1b[1~"},   {"insert", "\x1b[2~"},
    {"delete", "\x1b[3~"},   {"end 4~", "\x1b[4~"},    {"page up", "\x1b[5~"},
    {"page down", "\x1b[6~"}, {"home 7~", "\x1b[7~"},  {"end 8~", "\x1b[8~"},
    {"ss3 home", "\x1bOH"},  {"ss3 end", "\x1bOF"},    {"f1", "\x1bOP"},
    {"f2", "\x1bOQ"},        {"f3", "\x1bOR"},         {"f4", "\x1bOS"},
    {"f1 11~", "\x1b[11~"},  {"f5", "\x1b[15~"},       {"f6", "\x1b[17~"},
    {"f10", "\x1b[21~"},     {"f11", "\x1b[23~"},      {"f12", "\x1b[24~"},
    {"console f1", "\x1b[[A"}, {"console f5", "\x1b[[E"}, {"ctrl right", "\x1b[1;5C"},
    {"unknown tilde", "\x1b[99~"}, {"unknown final", "\x1b[200z"},
};

const std::string kLeft = "\x1b[D", kRight = "\x1b[C", kHome = "\x1b[H", kEnd = "\x1b[F",
                  kDelete = "\x1b[3~";

class KeySequences : public ::testing::TestWithParam<bool>, public KitEnv {
 protected:
  void send(Terminal& t, const std::string& keys) {
    if (GetParam())
      t.type_slowly(keys, 10);
    else
      t.type(keys);
  }

  // Types every sequence followed by "z" and expects `row` to show exactly
  // one "z" per sequence after `prefix`.
  void expect_only_z(Terminal& t, int row, const std::string& prefix) {
    for (const KeySeq& k : kKeySequences) send(t, k.bytes + "z");
    const std::string want = prefix + std::string(kKeySequences.size(), 'z');
    EXPECT_TRUE(t.wait_until([&] { return t.row(row).starts_with(want); })) << t.row(row);
    t.pump(50);
    EXPECT_EQ(t.row(row).substr(0, want.size() + 1), want + " ") << t.row(row);
  }
};

TEST_P(KeySequences, HotKeyReadTakesNoLetterOfASequence) {
  auto t = start({"keylog"});
  ASSERT_TRUE(t->wait_for("KEYLOG")) << t->screen_text();
  expect_only_z(*t, 2, "");
}

TEST_P(KeySequences, PollingMenuTakesNoLetterOfASequence) {
  auto t = start({"prompt"});
  ASSERT_TRUE(t->wait_for("Your choice:")) << t->screen_text();
  expect_only_z(*t, 1, "Your choice: ");
}

TEST_P(KeySequences, AnswerTakesNoLetterOfASequence) {
  // Every letter, digit and mark that occurs inside a sequence is a choice.
  auto t = start({"answers", "ABCDFHOPQRSz[~;0123456789"});
  ASSERT_TRUE(t->wait_for("ANSWERS")) << t->screen_text();
  expect_only_z(*t, 2, "");
}

TEST_P(KeySequences, LineInputTakesKeysAsKeys) {
  struct Line {
    std::string keys;
    std::string result;
    bool digits;
  };
  std::vector<Line> lines;
  // A digits-only field (the amount prompt's): no key puts a digit in.
  for (const KeySeq& k : kKeySequences) {
    std::string want = "10";
    if (k.bytes == kLeft || k.bytes == "\x1bOD") want = "150";
    if (k.bytes == kHome || k.bytes == "\x1b[1~" || k.bytes == "\x1b[7~" || k.bytes == "\x1bOH")
      want = "510";
    lines.push_back({"10" + k.bytes + "5\r", want == "10" ? "105" : want, true});
    lines.push_back({"10" + k.bytes + "\r", "10", true});
  }
  // Editing in a text line; the echo on the screen must show the same text.
  const Line edits[] = {
      {"helo" + kLeft + kLeft + "l\r", "hello", false},
      {"abc" + kDelete + "\r", "abc", false},
      {"abc" + kHome + kDelete + "\r", "bc", false},
      {"abcd" + kLeft + kLeft + "\b\r", "acd", false},
      {"abcd" + kLeft + kLeft + kDelete + "\r", "abd", false},
      {"ab" + kHome + kRight + "X" + kEnd + "Y\r", "aXbY", false},
      {"xy" + kLeft + kLeft + kLeft + "<" + kRight + kRight + kRight + ">\r", "<xy>", false},
  };
  lines.insert(lines.end(), std::begin(edits), std::end(edits));
  auto digits = start({"lines", std::to_string(lines.size()), "9", "48", "57"});
  auto text = start({"lines", std::to_string(lines.size()), "20", "32", "126"});
  int n_digits = 0, n_text = 0;
  for (const Line& l : lines) {
    Terminal& t = l.digits ? *digits : *text;
    int& n = l.digits ? n_digits : n_text;
    ++n;
    const std::string prompt = "Line " + std::to_string(n) + ": ";
    ASSERT_TRUE(t.wait_for(prompt)) << t.screen_text();
    send(t, l.keys);
    const std::string want = "R" + std::to_string(n) + "[" + l.result + "]";
    ASSERT_TRUE(t.wait_for(want)) << "keys for " << l.result << ":\n" << t.screen_text();
    EXPECT_EQ(t.row(1).substr(0, prompt.size() + l.result.size() + 1),
              prompt + l.result + " ")
        << "echo of " << l.result;
    t.type("+");  // on to the next line
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, KeySequences, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SplitReads" : "OneRead"; });

class EscapeKey : public ::testing::Test, public KitEnv {};

// A lone ESC is the ESC key once its sequence has not followed; ESC and a
// letter typed together are both keys; a sequence that stops half-way is
// dropped.
TEST_F(EscapeKey, LoneEscAfterAShortWait) {
  auto t = start({"keylog"});
  ASSERT_TRUE(t->wait_for("KEYLOG")) << t->screen_text();
  t->type("\x1b");
  ASSERT_TRUE(t->wait_for("<27>")) << t->screen_text();
  t->type("\x1bx");
  ASSERT_TRUE(t->wait_for("<27><27>x")) << t->screen_text();
  t->type("\x1b[1");
  t->pump(400);  // longer than the kit holds a sequence
  t->type("2y");
  ASSERT_TRUE(t->wait_for("<27><27>x2y")) << t->screen_text();
}

}  // namespace
