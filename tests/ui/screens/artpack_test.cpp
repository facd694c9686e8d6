// The archive tool: building from the readable sources restores every screen
// exactly, unpacking gives the sources back, and unstorable input, or a screen
// that would wrap or scroll the caller's screen, is refused with the file and
// line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"
#include "ui/archive_format.h"

namespace fs = std::filesystem;

namespace {

// Result of one tool run: status is the exit code when the tool exited normally and -1 otherwise,
// so a crash can never pass for success or for a refusal; err is whatever the tool wrote to
// stderr.
struct ToolRun {
  int status;
  std::string err;
};

// Wraps an argument in single quotes so the shell passes it as one word, leaving blanks and glob
// characters inside it alone.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// Runs the tool through the shell with stderr redirected to artpack.err in tmp. Every run in the
// same TempDir writes that one file again, so err holds only the latest run's messages.
ToolRun artpack(const std::vector<std::string>& args, const TempDir& tmp) {
  std::string cmd = quote(ARTPACK_BINARY);
  for (const std::string& a : args) {
    cmd += ' ';  // appended in two steps: GCC 12's -Wrestrict misreads " " + string&&
    cmd += quote(a);
  }
  fs::path err = fs::path(tmp.path()) / "artpack.err";
  cmd += " 2>" + quote(err.string());
  int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(err)};
}

// Restored lines of section `name` as the module's reader finds them.
std::vector<std::string> section(const fs::path& archive, const std::string& name) {
  // Walks the archive with the module's own reader. A mark line starts a section, and its name is
  // scrambled like any other line. Lines are collected only while inside the wanted section. If
  // the name is never found, the result is empty and the test fails.
  std::vector<std::string> lines;
  FILE* f = std::fopen(archive.c_str(), "rb");
  EXPECT_NE(f, nullptr) << archive;
  if (f == nullptr) return lines;
  std::string line;
  bool in = false;
  while (archive_read_line(f, line)) {
    if (archive_is_mark(line)) {
      // Only what follows the two mark bytes erased here is the scrambled section name.
      line.erase(0, 2);
      archive_restore(line);
      // This check comes before in is reassigned, so the first mark after the wanted section ends
      // the walk instead of switching to another section.
      if (in) break;
      in = line == name;
      continue;
    }
    if (in) {
      archive_restore(line);
      lines.push_back(line);
    }
  }
  std::fclose(f);
  EXPECT_TRUE(in) << name << " not in " << archive;
  return lines;
}

// Maps a screen to its archive by extension, for example Empty.ANS gives "ANS" and so VORNANS.ART.
// It is only called for .ANS, .ASC and .RIP files, which all have an extension to strip the dot
// from.
std::string archive_for(const fs::path& screen) {
  std::string ext = screen.extension().string().substr(1);
  return "VORN" + ext + ".ART";
}

// Builds the archives from the shipped screens and help source, then checks that every screen's
// section, joined back up, equals its source file.
TEST(Artpack, EveryScreenOfTheDataRestoresExactly) {
  TempDir tmp;
  fs::path data = VORNAS_DATA_DIR;
  ToolRun r = artpack({"build", tmp.file("out"), (data / "screens").string(),
                   (data / "help" / "vornhelp.txt").string()}, tmp);
  ASSERT_EQ(r.status, 0) << r.err;

  int screens = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(data / "screens")) {
    std::string ext = e.path().extension().string();
    if (ext != ".ANS" && ext != ".ASC" && ext != ".RIP") continue;
    ++screens;
    std::string source = read_bytes(e.path());
    // The reader stops at Ctrl-Z, so only the bytes before it are compared. When there is no
    // Ctrl-Z, find gives npos and substr keeps the whole file.
    source = source.substr(0, source.find('\x1a'));
    std::string shown;
    for (const std::string& line : section(fs::path(tmp.path()) / "out" / archive_for(e.path()),
                                           e.path().stem().string())) {
      shown += line;
      if (ext == ".ASC") shown += "\r\n";  // the plain form adds the line end
    }
    EXPECT_EQ(shown, source) << e.path();
  }
  EXPECT_GE(screens, 3);  // KWO_KEYS.RIP, Empty.ANS, Empty.ASC at least

  // Unpacking gives back the very files, and a rebuilt help file is the same.
  for (const char* a : {"VORNANS.ART", "VORNASC.ART", "VORNRIP.ART", "VORNHELP.DAT"}) {
    // Each of the four outputs is unpacked into the same src directory, so one folder ends up
    // holding all the screens and vornhelp.txt.
    ToolRun u = artpack({"unpack", (fs::path(tmp.path()) / "out" / a).string(), tmp.file("src")}, tmp);
    ASSERT_EQ(u.status, 0) << a << ": " << u.err;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(data / "screens")) {
    // The .md files in the screens folder are not screens and are not packed, so unpack never
    // writes them back.
    if (e.path().extension() == ".md") continue;
    EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "src" / e.path().filename()), read_bytes(e.path()))
        << e.path();
  }
  // Rebuilding from the unpacked sources must give a byte-identical help file, which shows that
  // unpack followed by build is stable.
  ToolRun again = artpack({"build", tmp.file("again"), tmp.file("src"),
                       tmp.file("src/vornhelp.txt")}, tmp);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "again" / "VORNHELP.DAT"),
            read_bytes(fs::path(tmp.path()) / "out" / "VORNHELP.DAT"));
}

TEST(Artpack, TrickyScreensSurviveBuildAndUnpack) {
  TempDir tmp;
  fs::create_directories(fs::path(tmp.path()) / "in");
  // Leading and trailing blanks, runs of empty lines, high bytes and control glyphs are the cases
  // the scrambled line form has to carry without loss.
  const std::string plain =
      "   three leading blanks\r\n"
      "two trailing blanks  \r\n"
      "\r\n"
      "\r\n"
      "\xFF club \x05 \xFF\r\n"
      " \r\n"
      "last\r\n";
  const std::string ansi =
      "\x1b[2J\x1b[0;1;33m\xDC\xDC\xDB\xDB\xFE\x1b[0m\r\n"
      "\r\n"
      "   \x1b[31mred after blanks\x05\r\n"
      "no line end at the end\x1b[0m";
  const std::string rip = "!|1K|*\r\n!|c0F|@0A0AHello\r\n";
  write_bytes(fs::path(tmp.path()) / "in" / "Tricky.ASC", plain);
  write_bytes(fs::path(tmp.path()) / "in" / "Tricky.ANS", ansi);
  write_bytes(fs::path(tmp.path()) / "in" / "Tricky.RIP", rip);
  // LF-only ANSI lines are stored with CR LF, as the caller's terminal needs.
  write_bytes(fs::path(tmp.path()) / "in" / "Unix.ANS", "one\ntwo\n");
  // Answers that begin, hold and end with empty lines, and lines that need
  // the escape.
  write_bytes(fs::path(tmp.path()) / "in" / "help.txt",
              "@ A\n\\\n\nafter two empty lines\n\ninside\n\\\n@ B\n@ C\n\\@# not a keyword\n\\\\\n");

  // Builds from the tricky inputs, unpacks the help file, then builds again from that unpacked
  // help. The two help files must match, and a failure prints the unpacked text to show where they
  // differ.
  ToolRun r = artpack({"build", tmp.file("out"), tmp.file("in"), tmp.file("in/help.txt")},
                  tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  ToolRun h = artpack({"unpack", (fs::path(tmp.path()) / "out" / "VORNHELP.DAT").string(), tmp.file("help")},
                      tmp);
  ASSERT_EQ(h.status, 0) << h.err;
  ToolRun again = artpack({"build", tmp.file("again"), tmp.file("in"),
                           tmp.file("help/vornhelp.txt")}, tmp);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "again" / "VORNHELP.DAT"),
            read_bytes(fs::path(tmp.path()) / "out" / "VORNHELP.DAT"))
      << read_bytes(fs::path(tmp.path()) / "help" / "vornhelp.txt");
  for (const char* a : {"VORNANS.ART", "VORNASC.ART", "VORNRIP.ART"}) {
    std::string stored = read_bytes(fs::path(tmp.path()) / "out" / a);
    // At least four bytes are required before taking the last two, so that substr cannot start out
    // of range.
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(stored.substr(stored.size() - 2), "\r\n") << a;  // DOS text file
    ToolRun u = artpack({"unpack", (fs::path(tmp.path()) / "out" / a).string(), tmp.file("back")}, tmp);
    ASSERT_EQ(u.status, 0) << u.err;
  }
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "back" / "Tricky.ASC"), plain);
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "back" / "Tricky.ANS"), ansi);
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "back" / "Tricky.RIP"), rip);
  // Only this file comes back changed: its LF-only line ends were stored as CR LF when it was
  // packed.
  EXPECT_EQ(read_bytes(fs::path(tmp.path()) / "back" / "Unix.ANS"), "one\r\ntwo\r\n");
}

TEST(Artpack, RefusesWhatWouldNotRestoreWithFileAndLine) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    const char* where;      // expected in the message
    const char* unwritten;  // output that must not exist afterwards
  };
  const std::vector<Case> cases = {
      {"byte stored as CR", "Bad.ASC", "fine\r\nstill fine\r\nMunch\x99n\r\n", "Bad.ASC:3",
       "VORNASC.ART"},
      {"stored line would begin with a blank", "Bad.ASC", "x\xAC!\r\n", "Bad.ASC:1",
       "VORNASC.ART"},
      {"stored line would begin with the section mark", "Bad.ANS", "ok\r\n\xCC\xAF",
       "Bad.ANS:2", "VORNANS.ART"},
      {"over-long line", "Bad.RIP", "!|" + std::string(ARCHIVE_MAX_LINE, 'x') + "\r\n",
       "Bad.RIP:1", "VORNRIP.ART"},
      {"empty help keyword", "help.txt", "@ A\nanswer\n@\nmore\n", "help.txt:3", "VORNHELP.DAT"},
      {"help keyword without an answer", "help.txt", "@ A\nanswer\n\n@ B\n", "help.txt:4",
       "VORNHELP.DAT"},
      {"help answer before any keyword", "help.txt", "stray\n@ A\nanswer\n", "help.txt:1",
       "VORNHELP.DAT"},
  };
  // Each case gets a fresh directory with a valid help.txt, so only the case's own file can be at
  // fault. The help cases then overwrite that help.txt with their bad content.
  for (const Case& k : cases) {
    TempDir tmp;
    fs::create_directories(fs::path(tmp.path()) / "in");
    write_bytes(fs::path(tmp.path()) / "in" / "help.txt", "@ A\nanswer\n");
    write_bytes(fs::path(tmp.path()) / "in" / k.file, k.content);
    ToolRun r = artpack(
        {"build", tmp.file("out"), tmp.file("in"), tmp.file("in/help.txt")}, tmp);
    EXPECT_NE(r.status, 0) << k.what;
    EXPECT_NE(r.err.find(k.where), std::string::npos) << k.what << ": " << r.err;
    // A refused build must leave no partial archive of that form behind.
    EXPECT_FALSE(fs::exists(fs::path(tmp.path()) / "out" / k.unwritten)) << k.what;
  }
}

// Screens that would wrap or scroll a caller's 80x25 screen are refused with
// the file, its line, and the screen row and column; the same pictures drawn
// the safe way are packed.
TEST(Artpack, RefusesScreensThatWrapOrScrollWithRowAndColumn) {
  // A row of 80 solid blocks, which reaches the last column of an 80-column screen.
  const std::string full(80, '\xDB');  // a row drawn through column 80
  // Builds a cursor-position code, for example at(24, 1) gives ESC [ 24 ; 1 H.
  auto at = [](int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  };
  std::string rows_1_to_25;  // 25 plain lines: the last line end scrolls
  for (int i = 0; i < 25; ++i) rows_1_to_25 += "ok\r\n";
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    const char* refusal;  // expected in the message; null: packed
  };
  // In the last good case, substr(4 * 2) drops the first two 4-byte "ok\r\n" lines and keeps 23.
  // Together with the 79-column line that makes 24 lines, one short of the 25 that scroll.
  const std::vector<Case> cases = {
      {"full row, then CR LF", "Bad.ANS", at(1, 1) + "top\r\n" + at(5, 1) + full + "\r\n" + at(6, 1) + "x",
       "Bad.ANS:2: row 5, column 80"},
      {"full row 24, then CR LF", "Bad.ANS", at(24, 1) + "\x1b[1;31m" + full + "\x1b[0m\r\n",
       "Bad.ANS:1: row 24, column 80"},
      {"column 80 of row 25", "Bad.ANS", at(25, 79) + "ab", "Bad.ANS:1: row 25, column 80"},
      {"column 80 of row 25 reached by counting rows", "Bad.ANS",
       std::string(24, '\n') + "\x1b[79C*", "Bad.ANS:25: row 25, column 80"},
      {"line feed on row 25", "Bad.ANS", at(25, 1) + "floor\r\n", "Bad.ANS:1: row 25, column 1"},
      {"plain line of 80 columns", "Bad.ASC", "fine\r\n" + std::string(80, '=') + "\r\n",
       "Bad.ASC:2: row 2, column 80"},
      {"plain line of 80 columns with a tab", "Bad.ASC", "\t" + std::string(72, '=') + "\r\n",
       "Bad.ASC:1: row 1, column 80"},
      {"25 plain lines", "Bad.ASC", rows_1_to_25, "Bad.ASC:25: row 25"},
      {"a bell byte drawn as an eye", "Bad.ANS", "\r\n" + at(3, 10) + "\xdb\x07" "\xdb",
       "Bad.ANS:2: row 3, column 11"},
      // The same pictures drawn so that nothing wraps twice or scrolls.
      {"full row placed again before its CR LF", "Good.ANS",
       at(24, 1) + full + at(24, 1) + "\r\n" + at(25, 1) + full.substr(0, 79), nullptr},
      {"full rows placed by cursor codes only", "Good.ANS", at(1, 1) + full + at(2, 1) + full, nullptr},
      {"row 24 ends at column 79 with CR LF", "Good.ANS", at(24, 2) + full.substr(0, 78) + "\r\n",
       nullptr},
      {"the club glyph counts one column", "Good.ANS", at(25, 74) + "\x05\x05\x05\x05\x05\x05",
       nullptr},
      {"plain lines of 79 columns, 24 lines", "Good.ASC",
       std::string(79, '\x05') + "\r\n" + rows_1_to_25.substr(4 * 2), nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir tmp;
    fs::create_directories(fs::path(tmp.path()) / "in");
    write_bytes(fs::path(tmp.path()) / "in" / "help.txt", "@ A\nanswer\n");
    write_bytes(fs::path(tmp.path()) / "in" / k.file, k.content);
    ToolRun r = artpack(
        {"build", (tmp.path() + "/") + "out", (tmp.path() + "/") + "in", (tmp.path() + "/") + "in/help.txt"}, tmp);
    // A null refusal means the picture is drawn the safe way and must pack with status 0.
    if (k.refusal == nullptr) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(k.refusal), std::string::npos) << r.err;
    // The form comes from the case's extension, so Bad.ANS must leave no VORNANS.ART.
    const std::string form = fs::path(k.file).extension().string().substr(1);
    EXPECT_FALSE(fs::exists(fs::path(tmp.path()) / "out" / ("VORN" + form + ".ART")));
  }
}

// Each section name that is not a plain file name must be refused, and the message must show it.
// The target out/inner must exist afterwards yet stay empty.
TEST(Artpack, UnpackRefusesSectionNamesThatAreNotPlainFileNames) {
  for (const char* name : {"../escape", "sub/dir", ".hidden", "a b"}) {
    TempDir tmp;
    write_bytes(fs::path(tmp.path()) / "VORNANS.ART", archive_bytes({{name, {"art\r\n"}}}));
    ToolRun r = artpack({"unpack", tmp.file("VORNANS.ART"), tmp.file("out/inner")}, tmp);
    EXPECT_NE(r.status, 0) << name;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    // out/escape.ANS is where "../escape" would land if it were resolved against out/inner.
    EXPECT_FALSE(fs::exists(fs::path(tmp.path()) / "out" / "escape.ANS")) << name;
    EXPECT_TRUE(fs::is_empty(fs::path(tmp.path()) / "out" / "inner")) << name;
  }
}

}  // namespace
