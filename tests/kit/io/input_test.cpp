// Key input through a pipe standing in for the caller: line editing, bounds,
// Enter in its CR LF and CR NUL forms, single keys and answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/keys.h"
#include "kit_fixture.h"

namespace {

using LineInput = KitIo;

TEST_F(LineInput, EditingAndBounds) {
  struct {
    const char* name;
    std::string keys;
    int max_len;
    unsigned char low, high;
    const char* result;
    std::string echo;
  } cases[] = {
      {"backspace", "abc\bd\r", 20, 0x20, 0x7F, "abd", "abc\b \bd\n\r"},
      {"DEL", "ab\x7f\x7f" "c\r", 20, 0x20, 0x7F, "c", "ab\b \b\b \bc\n\r"},
      {"erase on empty", "\b\x7fx\r", 20, 0x20, 0x7F, "x", "x\n\r"},
      {"length", "abcdef\r", 3, 0x20, 0x7F, "abc", "abc\n\r"},
      {"length after erase", "abcd\bxy\r", 3, 0x20, 0x7F, "abx", "abc\b \bx\n\r"},
      {"range", "1a2 b3\r", 20, '0', '9', "123", "123\n\r"},
      {"controls never enter", std::string("a\x1b\x01\tb\r"), 20, 0x00, 0xFF, "ab", "ab\n\r"},
      {"high CP437", "\x82t\xE9\r", 20, 0x20, 0xFF, "\x82t\xE9", "\x82t\xE9\n\r"},
      {"LF alone ends", "ok\n", 20, 0x20, 0x7F, "ok", "ok\n\r"},
      {"zero length", "abc\r", 0, 0x20, 0x7F, "", "\n\r"},
  };
  for (const auto& c : cases) {
    type(c.keys);
    char buffer[32];
    memset(buffer, '#', sizeof buffer);
    od_input_str(buffer, c.max_len, c.low, c.high);
    EXPECT_STREQ(buffer, c.result) << c.name;
    EXPECT_EQ(buffer[c.max_len + 1], '#') << c.name << ": wrote past max_len+1";
    EXPECT_EQ(sent(), c.echo) << c.name;
  }
}

TEST_F(LineInput, CrLfAndCrNulAreOneEnter) {
  type("ab\r\ncd\r\nef\r");
  type(std::string("\0gh\r", 4));
  char buffer[16];
  const char* want[] = {"ab", "cd", "ef", "gh"};
  for (const char* w : want) {
    od_input_str(buffer, 10, 0x20, 0x7F);
    EXPECT_STREQ(buffer, w);
  }
  EXPECT_EQ(od_get_key(false), 0);
}

using Keys = KitIo;

TEST_F(Keys, GetKeyWithAndWithoutWaiting) {
  EXPECT_EQ(od_get_key(false), 0);
  type("x\r\n\r");
  EXPECT_EQ(od_get_key(true), 'x');
  EXPECT_EQ(od_get_key(true), '\r');
  EXPECT_EQ(od_get_key(true), '\r');  // the LF went with the first CR
  EXPECT_EQ(od_get_key(false), 0);
}

TEST_F(Keys, GetAnswerIgnoresCaseAndReturnsAsListed) {
  type("zqy");
  EXPECT_EQ(od_get_answer("Qy"), 'Q');
  EXPECT_EQ(od_get_answer("Qy"), 'y');
  type("\r");
  EXPECT_EQ(od_get_answer("YN\r"), '\r');
}

TEST_F(Keys, ClearKeybufferDropsTypedAhead) {
  type("abc");
  EXPECT_EQ(od_get_key(false), 'a');  // b and c are in the buffer now
  type("def");                        // and these still wait on the line
  od_clear_keybuffer();
  EXPECT_EQ(od_get_key(false), 0);
}

// Keys that arrive as escape sequences are one key each, also when the
// sequence comes in pieces; a lone ESC is ESC once its wait has run out.
TEST_F(Keys, EscapeSequencesAreOneKey) {
  struct {
    std::string bytes;
    int key;
  } cases[] = {
      {"\x1b[A", kKeyUp},          {"\x1bOD", kKeyLeft},     {"\x1b[3~", kKeyDelete},
      {"\x1b[5~", kKeyPageUp},     {"\x1b[15~", kKeyF1 + 4}, {"\x1b[1;5C", kKeyRight},
      {"\x1b[[B", kKeyF1 + 1},     {"\x1bOS", kKeyF1 + 3},   {"\x1b[24~", kKeyF12},
  };
  for (const auto& c : cases) {
    type(c.bytes + "z");
    EXPECT_EQ(kit_get_key(true), c.key) << c.bytes.substr(1);
    EXPECT_EQ(kit_get_key(true), 'z') << c.bytes.substr(1);
    type(c.bytes + "z");
    EXPECT_EQ(od_get_key(true), 'z') << c.bytes.substr(1) << ": od_get_key gives no letter of it";
  }
  type("\x1b[99~\x1b[200zq");  // unknown: swallowed whole
  EXPECT_EQ(kit_get_key(true), 'q');
}

TEST_F(Keys, SequenceSplitOverReads) {
  type("\x1b");
  EXPECT_EQ(od_get_key(false), 0);  // held: the rest may still come
  type("[");
  EXPECT_EQ(od_get_key(false), 0);
  type("6~p");
  EXPECT_EQ(kit_get_key(false), kKeyPageDown);
  EXPECT_EQ(kit_get_key(false), 'p');
}

TEST_F(Keys, LoneEscapeIsEscAfterAShortWait) {
  type("\x1b");
  EXPECT_EQ(od_get_key(false), 0);
  EXPECT_EQ(od_get_key(true), 27);
  type("\x1bx");  // ESC and a key that cannot start a sequence
  EXPECT_EQ(od_get_key(true), 27);
  EXPECT_EQ(od_get_key(true), 'x');
  type("\x1b[");  // a sequence cut short is dropped
  EXPECT_FALSE(od_wait_input(kEscapeWaitMs + 100));
  type("y");
  EXPECT_EQ(od_get_key(true), 'y');
}

TEST_F(LineInput, CursorKeysEditTheLine) {
  struct {
    const char* name;
    std::string keys;
    int max_len;
    unsigned char low, high;
    const char* result;
  } cases[] = {
      {"left and insert", "helo\x1b[D\x1b[Dl\r", 20, 0x20, 0x7F, "hello"},
      {"delete at the end", "abc\x1b[3~\r", 20, 0x20, 0x7F, "abc"},
      {"home, delete", "abc\x1b[H\x1b[3~\r", 20, 0x20, 0x7F, "bc"},
      {"digits: delete", "10\x1b[3~\r", 9, '0', '9', "10"},
      {"digits: page up", "10\x1b[5~\r", 9, '0', '9', "10"},
      {"digits: F5", "10\x1b[15~\r", 9, '0', '9', "10"},
      {"insert at the length bound", "abc\x1b[Dx\r", 3, 0x20, 0x7F, "abc"},
      {"end after home", "bc\x1b[Ha\x1b[Fd\r", 20, 0x20, 0x7F, "abcd"},
  };
  for (const auto& c : cases) {
    type(c.keys);
    char buffer[32];
    od_input_str(buffer, c.max_len, c.low, c.high);
    EXPECT_STREQ(buffer, c.result) << c.name;
    sent();
  }
}

TEST_F(Keys, WaitInputWakesOnAKey) {
  EXPECT_FALSE(od_wait_input(0));
  EXPECT_FALSE(od_wait_input(20));
  type("k");
  EXPECT_TRUE(od_wait_input(-1));
  EXPECT_EQ(od_get_key(false), 'k');
}

}  // namespace

namespace {

int wake_drains = 0;
// Reads what the wake pipe holds; a 'y' matters, anything else does not.
bool DrainWake(int fd) {
  ++wake_drains;
  char buf[16];
  bool matters = false;
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    for (ssize_t i = 0; i < n; ++i) matters = matters || buf[i] == 'y';
  return matters;
}

using WakeUp = KitIo;

TEST_F(WakeUp, KeptForTheWaitThatAsksAndNeverMistakenForAKey) {
  int wake[2];
  ASSERT_EQ(pipe(wake), 0);
  fcntl(wake[0], F_SETFL, O_NONBLOCK);
  od_set_wake_fd(wake[0], DrainWake);
  wake_drains = 0;

  // A wake-up that does not matter ends nothing.
  ASSERT_EQ(write(wake[1], "n", 1), 1);
  bool woken = true;
  EXPECT_FALSE(od_wait_input_or_wake(30, &woken));
  EXPECT_FALSE(woken);
  EXPECT_EQ(wake_drains, 1);

  // One that matters arrives during a plain wait (a prompt's, say): that
  // wait runs to its end, and the next menu wait reports it at once.
  ASSERT_EQ(write(wake[1], "y", 1), 1);
  EXPECT_FALSE(od_wait_input(30));
  EXPECT_FALSE(od_wait_input_or_wake(10000, &woken));
  EXPECT_TRUE(woken);
  EXPECT_FALSE(od_wait_input_or_wake(0, &woken));  // reported once
  EXPECT_FALSE(woken);

  // Keys still come first and are never taken for a wake-up.
  ASSERT_EQ(write(wake[1], "y", 1), 1);
  type("k");
  EXPECT_TRUE(od_wait_input_or_wake(10000, &woken));
  EXPECT_EQ(od_get_key(false), 'k');

  od_set_wake_fd(-1, nullptr);
  close(wake[0]);
  close(wake[1]);
}

}  // namespace
