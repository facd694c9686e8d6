// od_printf's own format handling against the C library's, and the rule that
// text from arguments or from outside never carries control bytes or formats.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "common/shadow_text.h"
#include "kit_fixture.h"

namespace {

using Printf = KitIo;

// Sends one format and its arguments through od_printf and the C library's
// snprintf; the caller must get exactly what snprintf made.
#define EXPECT_SAME_AS_SNPRINTF(...)                         \
  do {                                                       \
    char want[512];                                          \
    snprintf(want, sizeof want, __VA_ARGS__);                \
    od_printf(__VA_ARGS__);                                  \
    EXPECT_EQ(sent(), want);                                 \
  } while (0)

TEST_F(Printf, ConversionsMatchTheCLibrary) {
  long long big = LLONG_MIN;
  size_t size = 4000000000u;
  void* ptr = reinterpret_cast<void*>(0x1234abcd);
  EXPECT_SAME_AS_SNPRINTF(
      "[%5d|%-5d|%+d|% d|%05d|%i|%u|%x|%X|%#o|%#x|%hd|%hhu|%ld|%lld|%zu|%zd|%c|%s|%-6s|%6s|"
      "%.2s|%*d|%-*d|%.*s|%*.*d|%.3d|%p|%8.3f|%e|%g|%Lf|%%]",
      42, 42, 7, 7, -42, -1, 4000000000u, 0xbeef, 0xbeef, 8, 255, static_cast<short>(-3),
      static_cast<unsigned char>(250), -123456789L, big, size, static_cast<ssize_t>(-5), 'z',
      "str", "ab", "ab", "abcdef", 4, 9, -4, 9, 3, "abcdef", 6, 4, 12, 5, ptr, 3.14159,
      12345.678, 0.0001, 2.5L);
}

// Every flag the C library takes keeps the arguments in step: a flag read as
// the end of the conversion would hand the next conversion the wrong argument.
TEST_F(Printf, ThousandsFlagKeepsArgumentsInStep) {
  EXPECT_SAME_AS_SNPRINTF("%'d|%s|%'-8ld|", 1234567, "next", 42L);
}

TEST_F(Printf, ArgumentTextLosesControlBytesAndKeepsPercent) {
  od_printf("[%s]", "a\x1b[2Jb%s%n\r\n\x07\x7f" "c");
  EXPECT_EQ(sent(), "[a[2Jb%s%nc]");
  // Dropped bytes take no room in the field width.
  od_printf("[%5s|%-4s]", "a\x01" "b", "\x1b" "x");
  EXPECT_EQ(sent(), "[   ab|x   ]");
  od_printf("%c%c%c", 'x', 27, 8);
  EXPECT_EQ(sent(), "x");
  // The program's own format keeps its control bytes.
  od_printf("\x1b[2J\x1b[H\a\n\r");
  EXPECT_EQ(sent(), "\x1b[2J\x1b[H\a\n\r");
  const char* volatile missing = nullptr;  // hidden from the compile-time check
  od_printf("%s", missing);
  EXPECT_EQ(sent(), "(null)");
}

TEST_F(Printf, ArgumentMayCarryColourNames) {
  od_printf("%s!", "`bright red`Bob");
  EXPECT_EQ(sent(), "\x1b[0;1;31;40mBob!");
}

// An argument has a colour-name parser of its own: a stray backquote in a
// name cannot swallow the format's text after it, and a field width counts
// only the columns shown.
TEST_F(Printf, BackquoteInAnArgumentLeavesTheFormatAlone) {
  struct {
    const char* name;
    const char* format;
    const char* arg;
    const char* shown;
  } cases[] = {
      {"title row", "`bright green`%s's`green` `DARK GREEN`(`BRIGHT GREEN`%s`green`) Information",
       "Bob`s", "Bob`s's (Bob`s) Information"},
      {"two backquotes", "[%s]`red`<", "a`b`c", "[ac]<"},
      {"open colour name", "%s`green`X", "a`bri", "a`briX"},
      {"doubled backquote", "%s|", "x``y", "x`y|"},
      {"width counts what is shown", "[%-10s]", "`red`Bob", "[Bob       ]"},
      {"right-aligned", "[%6s]", "`red`Bob`green`", "[   Bob]"},
      {"precision counts what is shown", "[%.2s]", "`red`Bob", "[Bo]"},
      {"width with a lone backquote", "[%-6s]", "a`b", "[a`b   ]"},
  };
  for (const auto& c : cases) {
    shadow_reset(kit_shadow());
    od_printf(c.format, c.arg, c.arg);
    sent();
    std::string row = ShadowText(kit_shadow(), 0, 0, SHADOW_COLS);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.shown) << c.name;
  }
  // Colour names in an argument still take effect, and the format's own
  // colour after it too.
  shadow_reset(kit_shadow());
  od_printf("[%-10s]`green`G", "`red`Bob");
  EXPECT_EQ(kit_shadow().cells[0][1].attr, 0x04);
  EXPECT_EQ(kit_shadow().cells[0][12].attr, 0x02);
}

TEST_F(Printf, OutsideTextIsNeverAFormat) {
  od_print_text("100% `bright red`done %s %d\x1b[1m\r\nend");
  EXPECT_EQ(sent(), "100% \x1b[0;1;31;40mdone %s %d[1mend");
}

TEST_F(Printf, PercentNWritesNothing) {
  int n = 42;
  od_printf("ab%n", &n);
  EXPECT_EQ(sent(), "ab");
  EXPECT_EQ(n, 42);
}

TEST_F(Printf, MalformedConversionsPrintAsTheyAre) {
  const char* format = "50%y and 3%";  // held in a variable: the compiler may not check it
  od_printf(format, 0);
  EXPECT_EQ(sent(), "50%y and 3%");
}

TEST_F(Printf, LongOutputArrivesWholeAndInOrder) {
  std::string text(5000, 'x');
  for (size_t i = 0; i < text.size(); i += 97) text[i] = static_cast<char>('a' + i % 26);
  od_printf("%s`green`%s", text.c_str(), text.c_str());
  EXPECT_EQ(sent(), text + "\x1b[0;32;40m" + text);

  std::string wide(299, ' ');
  od_printf("%300d", 7);
  EXPECT_EQ(sent(), wide + "7");

  std::string format(3000, '=');
  format += "`cyan`end";
  od_print_text(format.c_str());
  EXPECT_EQ(sent(), std::string(3000, '=') + "\x1b[0;36;40mend");
}

}  // namespace
