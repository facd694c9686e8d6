// The scrambled line form and the archive line reader: exact round trips,
// the bytes and positions that cannot be stored, and the reader's skipping.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ui/archive_format.h"
#include "ui/screens.h"

namespace {

std::string hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

TEST(ArchiveFormat, StoredBytesOfAKnownLine) {
  // "Hello": reversed "olleH", pairs exchanged "loelH", each byte + 0x74.
  std::string stored;
  ASSERT_TRUE(archive_scramble("Hello", stored));
  EXPECT_EQ(hex(stored), "E0 E3 D9 E0 BC ");
  archive_restore(stored);
  EXPECT_EQ(stored, "Hello");
}

TEST(ArchiveFormat, TrickyLinesRestoreExactly) {
  const std::vector<std::string> lines = {
      "",
      " ",
      "   ",
      "a",
      "ab",
      "abc",
      "abcd",
      "abcde",
      "trailing blank ",
      "two trailing blanks  ",
      "   leading blanks",
      "\t tab first",
      "\x1b[1;31mred\x1b[0m\r\n",
      "\x1b[0;33m\xDB\xDB\xB2\xB1\xB0\x1b[5C\xC4\xC4\xFE\x1b[0m\r\n",
      "\xFF\xFF club \x05 spade \x06 heart \x03 diamond \x04",
      "\x05",
      "\r\n",
      "100% `bright red`colour names stay text",
      std::string(ARCHIVE_MAX_LINE, 'x'),
      std::string(ARCHIVE_MAX_LINE - 2, 'y') + " ",  // stored with one more blank
  };
  for (const std::string& text : lines) {
    std::string stored;
    ASSERT_TRUE(archive_scramble(text, stored)) << hex(text);
    std::string restored = stored;
    archive_restore(restored);
    EXPECT_EQ(restored, text) << hex(text);
  }
}

// Every byte value at the line positions that matter: only the documented
// rare bytes are refused, and every stored line restores exactly.
TEST(ArchiveFormat, EveryByteAtEveryPosition) {
  const std::set<int> never = {0x00, 0x8C, 0x96, 0x99, 0xA6};  // NUL; stored NUL, LF, CR, ^Z
  const std::set<int> not_next_to_last = {0x95, 0x97, 0x98, 0xAC};  // stored VT, FF, tab, blank
  for (int b = 0; b < 256; ++b) {
    const std::string c(1, static_cast<char>(b));
    struct Case {
      std::string text;
      bool next_to_last;  // b lands on the stored line's first byte
    };
    const std::vector<Case> cases = {
        {"ab" + c + "yz", false},
        {"abc" + c, b == ' '},  // a final blank gets a blank after it
        {"ab" + c + "z", true},
        {c, b != ' '},
    };
    for (const Case& k : cases) {
      std::string stored, why;
      bool ok = archive_scramble(k.text, stored, &why);
      bool expect = never.count(b) == 0 && !(k.next_to_last && not_next_to_last.count(b) != 0);
      ASSERT_EQ(ok, expect) << "byte " << b << " in " << hex(k.text) << ": " << why;
      if (!ok) {
        EXPECT_FALSE(why.empty());
        continue;
      }
      for (unsigned char s : stored) {
        ASSERT_TRUE(s != 0 && s != '\n' && s != '\r' && s != 0x1A) << hex(k.text);
      }
      archive_restore(stored);
      EXPECT_EQ(stored, k.text) << hex(k.text);
    }
  }
}

TEST(ArchiveFormat, RefusesLinesThatWouldNotComeBack) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"stored line starting with the section mark", "ends in \xCC\xAF"},
      {"stored line starting with a blank", "x\xAC!"},
      {"byte stored as a line feed", "caf\x96"},
      {"one byte too long", std::string(ARCHIVE_MAX_LINE + 1, 'x')},
      {"blank that needs a second blank past the bound",
       std::string(ARCHIVE_MAX_LINE - 1, 'x') + "  "},
      {"NUL inside", std::string("a\0b", 3)},
  };
  for (const Case& k : cases) {
    std::string stored = "untouched", why;
    EXPECT_FALSE(archive_scramble(k.text, stored, &why)) << k.what;
    EXPECT_EQ(stored, "untouched") << k.what;
    EXPECT_FALSE(why.empty()) << k.what;
  }
}

std::vector<std::string> read_all(const std::string& bytes) {
  FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  std::vector<std::string> lines;
  std::string line;
  while (archive_read_line(f, line)) lines.push_back(line);
  EXPECT_FALSE(archive_read_line(f, line));  // stays at the end
  std::fclose(f);
  return lines;
}

TEST(ArchiveReader, SplitsAndSkipsAsTheModuleReads) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF line ends", "@#abc\r\nline two\r\n", {"@#abc", "line two"}},
      {"blank runs and leading white space skipped", "one\n\n\r\n  \t\v\ftwo\r\n\r\n",
       {"one", "two"}},
      {"first line keeps its leading blanks", "  lead\nx", {"  lead", "x"}},
      {"last line without a line end", "one\ntwo", {"one", "two"}},
      {"Ctrl-Z ends the file", "one\ntw\x1ao\nthree\n", {"one", "tw"}},
      {"Ctrl-Z at a line start", "one\n\x1atwo\n", {"one"}},
      {"empty first line yields nothing", "\r\nafter\n", {}},
      {"only a CR directly before the LF is dropped", "a\rb\r\r\n", {"a\rb\r"}},
      {"high bytes pass", "\xFF\xFE\x80\n\x94\n", {"\xFF\xFE\x80", "\x94"}},
      {"empty file", "", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(read_all(k.bytes), k.lines) << k.what;
}

TEST(ArchiveReader, CutsOverLongLinesAndGoesOn) {
  std::string longest(ARCHIVE_MAX_LINE, 'x');
  std::string lines = longest + "\r\n" + longest + "yyyy\r\nnext\r\n";
  std::vector<std::string> expect = {longest, longest, "next"};
  EXPECT_EQ(read_all(lines), expect);
}

// What no archive holds ends the reading: a line (or a run of white space)
// longer than the line budget, anything past the byte limit, and a stop the
// module asks for (a hang-up).
TEST(ArchiveReader, StopsWhereNoArchiveGoes) {
  const std::string runaway(ARCHIVE_LINE_BUDGET + 1, 'z');
  const std::string blanks(ARCHIVE_LINE_BUDGET + 1, ' ');
  EXPECT_EQ(read_all("one\n" + runaway + "\nnever\n"), std::vector<std::string>{"one"});
  EXPECT_EQ(read_all("one\n" + blanks + "never\n"), std::vector<std::string>{"one"});

  // Short lines up to the limit and on past it: the reading ends there.
  const std::string line(99, 'a');
  std::string big;
  while (big.size() < static_cast<size_t>(ARCHIVE_MAX_BYTES) + 1000) big += line + "\n";
  const std::vector<std::string> got = read_all(big);
  EXPECT_EQ(got.size(), static_cast<size_t>(ARCHIVE_MAX_BYTES) / 100 + 1);

  static int allowed;
  allowed = 2;
  archive_set_stop([] { return --allowed < 0; });
  EXPECT_EQ(read_all("one\ntwo\nthree\n"), (std::vector<std::string>{"one", "two"}));
  archive_set_stop(nullptr);
}

TEST(HelpDecrypt, RestoresInPlace) {
  for (const std::string text : {"Madame Vorna", "a blank at the end ", "", "\x1b[0m\r\n"}) {
    std::string stored;
    ASSERT_TRUE(archive_scramble(text, stored));
    std::vector<char> buffer(stored.begin(), stored.end());
    buffer.push_back('\0');
    HelpDecrypt(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), text);
  }
}

}  // namespace
