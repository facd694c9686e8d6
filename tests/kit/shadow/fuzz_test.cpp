// A brief differential fuzz of the kit's output path against libvterm (the
// longer run is bench/kit's bench_shadow_fuzz): no cell and no cursor differ.
#include <gtest/gtest.h>

#include <cstdio>

#include "ansi_fuzz.h"

namespace {

// Builds the failure message's view of raw bytes: printable ASCII from 0x20 to 0x7E stays as it is
// and every other byte becomes an uppercase \xHH escape, so ESC prints as \x1B and a CP437 block
// byte as \xDB.
std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Repaints the whole screen so edits have something to move: rows 1 to 24 each get foreground 31 +
// r % 7 and 79 copies of 'A' + r % 26 (row 1 is colour 32 and all 'B'), while column 80 and row 25
// stay blank, so no row wraps or scrolls while painting.
std::string filled() {
  std::string s = "\x1b[0m\x1b[2J\x1b[H";
  for (int r = 1; r <= 24; ++r)
    s += "\x1b[" + std::to_string(r) + ";1H\x1b[" + std::to_string(31 + r % 7) + "m" +
         std::string(79, static_cast<char>('A' + r % 26));
  return s + "\x1b[0m";
}

struct AgreeCase {
  const char* name;
  std::string bytes;
};

// Colour changes and sequences art uses, which the caller's terminal carries
// out: the shadow either does the same or the kit does not send them.
TEST(KitOutput, AgreesWithTheTerminal) {
  // Builds one SGR that starts with 0, repeats 1 nineteen times and ends in 31 and 44, followed by
  // an X.
  std::string many = "\x1b[0";
  for (int i = 0; i < 19; ++i) many += ";1";
  many += ";31;44mX";
  const AgreeCase cases[] = {
      {"256-colour foreground", "\x1b[38;5;4mX\x1b[38;5;12mY\x1b[38;5;196mZ"},
      {"256-colour background", "\x1b[48;5;1mX\x1b[48;5;2;5mY"},
      {"true colour", "\x1b[38;2;10;200;10mX\x1b[48;2;0;0;170mY"},
      {"bright foregrounds", "\x1b[91mA\x1b[22mB\x1b[1;92mC\x1b[22mD\x1b[97;7mE\x1b[39mF"},
      {"bright backgrounds", "\x1b[44;102mX\x1b[107mY\x1b[49mZ"},
      {"faint keeps bold", "\x1b[1;31m\x1b[2mX\x1b[22mY"},
      {"fast blink", "\x1b[6mX\x1b[5mY\x1b[25mZ"},
      {"underline and friends", "\x1b[4;3;9;8;21mX\x1b[24;23;29;28mY"},
      {"SGR with 21 parameters", many},
      {"scroll region", filled() + "\x1b[5;10r\x1b[10;1H\nX\x1b[r"},
      {"insert characters", filled() + "\x1b[3;5H\x1b[44m\x1b[3@X"},
      {"delete characters", filled() + "\x1b[3;75H\x1b[42m\x1b[9PX"},
      {"erase characters", filled() + "\x1b[3;78H\x1b[41m\x1b[9XX"},
      {"insert lines", filled() + "\x1b[20;5H\x1b[43m\x1b[3LX"},
      {"delete lines", filled() + "\x1b[20;5H\x1b[45m\x1b[9MX"},
      {"column and row", filled() + "\x1b[5;5H\x1b[40GX\x1b[12dY\x1b[2EZ\x1b[FW"},
      {"reverse index at the top", filled() + "\x1b[1;5H\x1bMX\x1bMY"},
      {"index at the bottom", filled() + "\x1b[25;5H\x1b" "DX\x1b" "EY"},
      {"wrap off", "\x1b[?7l" + std::string(85, 'w') + "X"},
      {"CAN inside a sequence", "A\x1b[3\x18" "1mB\x1b[4\x1a" "2mC"},
      {"glyph inside a sequence", "A\x1b[3\xdb\xdbmC\x1b\xdb" "D"},
      {"saves and restores share a slot", "\x1b[31m\x1b[5;5H\x1b" "7\x1b[9;9H\x1b[s"
                                          "\x1b[32m\x1b[1;1H\x1b" "8A\x1b[uB"},
      {"restore without a save", "\x1b[44m\x1b[3;3H\x1b" "8X"},
      {"line feed after column 80", "\x1b[25;1H" + std::string(80, 'x') + "\n\nA"},
      {"reverse index after column 80", "\x1b[2;1H" + std::string(80, 'x') + "\x1bMA"},
  };
  // KitVersusTerminal gives "" when the screens agree; EXPECT rather than ASSERT lets every case
  // run, and the case name labels each failure.
  for (const AgreeCase& c : cases) EXPECT_EQ(KitVersusTerminal(c.bytes), "") << c.name;
}

TEST(ShadowFuzz, KitOutputAndTerminalNeverPart) {
  // Fixed seeds make any failure reproducible; with check_every at 1 the screens are compared
  // after every piece, so the reported sample is just the piece that made them part.
  for (uint32_t seed : {1u, 2u, 3u}) {
    FuzzResult r = RunShadowFuzz(seed, 3000, 1);
    // Both the pieces and the kit's output go through printable, because they hold escapes and
    // CP437 bytes that would garble the test log.
    EXPECT_EQ(r.difference, "") << "seed " << seed << " after " << r.pieces
                                << " pieces; last pieces: " << printable(r.sample)
                                << "\nsent for the last: " << printable(r.last_output);
  }
}

}  // namespace
