// Screens and help through the reference terminal: the order of forms and
// sources, a key stopping a long screen, the Ctrl-E answer-back clean-up, the
// help keywords and the foul-language exit, the RIP key bar and the power bar,
// and the shipped pictures keeping clear of the texts printed over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/terminal.h"
#include "test_files.h"
#include "ui/screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWait = 15000;  // generous: a loaded CI machine

Terminal::Options driver(const TempDir& dir, const std::vector<std::string>& args,
                         bool answered = false) {
  Terminal::Options o;
  o.argv = {SCREENS_DRIVER};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.cwd = dir.path();
  o.cp437_wire = true;
  if (answered) o.env.push_back("SCREENS_ANSWERED=1");
  return o;
}

bool contains(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

// Waits for the driver's last line and a clean exit; the terminal keeps what
// it showed for inspection.
void run_to_end(Terminal& t) {
  ASSERT_TRUE(t.wait_for("DONE", kWait)) << t.screen_text();
  EXPECT_EQ(t.wait_exit(kWait), 0);
}

TEST(SendFile, FormsAndSourcesInOrder) {
  struct Case {
    const char* what;
    const char* mode;
    std::vector<Section> rip, ansi, plain;  // archive sections
    const char* file;                       // separate file name in doorpath, or ""
    const char* shown;                      // text expected on screen ("" none)
    std::vector<const char*> not_shown;
    int result;
  };
  const std::vector<Case> cases = {
      {"a RIP caller without a RIP screen falls through to ANSI", "rip", {},
       {{"Scene", {"ANSI SCENE\r\n"}}}, {{"Scene", {"PLAIN SCENE"}}}, "", "ANSI SCENE",
       {"PLAIN SCENE"}, 1},
      {"a RIP caller gets the RIP screen first", "rip", {{"Scene", {"!|RIP SCENE\r\n"}}},
       {{"Scene", {"ANSI SCENE\r\n"}}}, {}, "", "RIP SCENE", {"ANSI SCENE"}, 1},
      {"the separate file comes before the archive", "ansi", {}, {{"Scene", {"ANSI SCENE\r\n"}}},
       {}, "Scene.ANS", "FILE SCENE", {"ANSI SCENE"}, 1},
      {"an ANSI caller without ANSI screen gets the plain one", "ansi", {}, {{"Other", {"X\r\n"}}},
       {{"Scene", {"PLAIN SCENE"}}}, "", "PLAIN SCENE", {}, 1},
      {"a plain caller never gets ANSI", "plain", {}, {{"Scene", {"ANSI SCENE\r\n"}}}, {}, "", "",
       {"ANSI SCENE"}, 0},
      {"names match without regard to case, after other sections", "ansi", {},
       {{"", {"NAMELESS\r\n"}}, {"Before", {"BEFORE\r\n"}}, {"sCeNe", {"ANSI SCENE\r\n"}},
        {"After", {"AFTER\r\n"}}}, {}, "", "ANSI SCENE", {"NAMELESS", "BEFORE", "AFTER"}, 1},
      {"a screen that exists nowhere shows nothing", "rip", {{"Other", {"!|X\r\n"}}},
       {{"Other", {"OTHER\r\n"}}}, {{"Other", {"OTHER"}}}, "", "", {"OTHER", "!|X"}, 0},
      {"no archives at all", "ansi", {}, {}, {}, "", "", {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir dir;
    if (!k.rip.empty()) write_bytes(fs::path(dir.path()) / "VORNRIP.ART", archive_bytes(k.rip));
    if (!k.ansi.empty()) write_bytes(fs::path(dir.path()) / "VORNANS.ART", archive_bytes(k.ansi));
    if (!k.plain.empty()) write_bytes(fs::path(dir.path()) / "VORNASC.ART", archive_bytes(k.plain));
    if (*k.file != '\0') write_bytes(fs::path(dir.path()) / k.file, "FILE SCENE\r\n");
    Terminal t(driver(dir, {k.mode, dir.path() + "/", "send", "Scene"}));
    run_to_end(t);
    EXPECT_TRUE(contains(t.screen_text(), "RESULT=" + std::to_string(k.result)))
        << t.screen_text();
    if (*k.shown != '\0') {
      EXPECT_TRUE(contains(t.raw(), k.shown)) << t.raw();
    }
    for (const char* absent : k.not_shown) EXPECT_FALSE(contains(t.raw(), absent)) << absent;
    if (k.result == 0) {
      // Nothing at all reached the caller before the result line.
      std::string raw = t.raw();
      EXPECT_EQ(raw.substr(0, raw.find("RESULT=")).find_first_not_of("\x1b[0123456789;HJmK"),
                std::string::npos)
          << raw;
    }
  }
}

TEST(SendFile, PlainFormEndsEveryLineAndDropsEscapes) {
  TempDir dir;
  write_bytes(fs::path(dir.path()) / "VORNASC.ART",
              archive_bytes({{"Scene", {"first", "\x1b[31msecond", "", "fourth"}}}));
  Terminal t(driver(dir, {"plain", dir.path() + "/", "send", "Scene"}));
  run_to_end(t);
  // Only the ESC byte goes, as in the kit's display of plain text files.
  EXPECT_TRUE(contains(t.raw(), "first\r\n[31msecond\r\n\r\nfourth\r\n")) << t.raw();
  EXPECT_FALSE(contains(t.raw(), "\x1b[31m"));
}

TEST(SendFile, AKeyStopsALongScreenAndAnswerBackKeysAreDropped) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("LINE " + std::to_string(100 + i) + "\r\n");
  struct Case {
    const char* what;
    const char* keys;
    bool answered;
    const char* next;
  };
  const std::vector<Case> cases = {
      {"the stopping key is consumed", "x", false, "NEXT=0"},
      {"a second key stays waiting", "xy", false, "NEXT=121"},
      {"with answer-back on, waiting keys are thrown away", "xy", true, "NEXT=0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir dir;
    write_bytes(fs::path(dir.path()) / "VORNANS.ART", archive_bytes({{"Long", lines}}));
    Terminal t(driver(dir, {"ansi", dir.path() + "/", "keys", "Long"}, k.answered));
    ASSERT_TRUE(t.wait_for("READY", kWait));
    t.type(k.keys);
    run_to_end(t);
    EXPECT_TRUE(contains(t.raw(), "LINE 101\r\n")) << t.raw();
    EXPECT_FALSE(contains(t.raw(), "LINE 102")) << t.raw();
    EXPECT_TRUE(contains(t.screen_text(), k.next)) << t.screen_text();
    EXPECT_TRUE(contains(t.screen_text(), "RESULT=1"));
  }
}

// The help file: ROOM and RENT share one answer; VORNA has its own.
std::vector<Section> help_sections() {
  return {
      {"ROOM", {}},
      {"rent", {"`bright red`Rooms are 100% %s clean.", "", "Upstairs, dearie."}},
      {"", {"NEVER SHOWN"}},
      {"VORNA", {"`bright magenta`That is me."}},
  };
}

TEST(SendHelp, KeywordsShareAnAnswerAndOutsideTextStaysText) {
  struct Case {
    const char* question;
    std::vector<const char*> shown;
    std::vector<const char*> not_shown;
    int result;
  };
  const std::vector<Case> cases = {
      {"Where can I rent a bed?", {"Rooms are 100% %s clean.", "Upstairs, dearie."},
       {"That is me"}, 1},
      {"a room, please", {"Rooms are 100% %s clean.", "Upstairs, dearie."}, {"That is me"}, 1},
      {"who is vorna", {"That is me."}, {"Rooms are", "NEVER SHOWN"}, 1},
      {"nothing to ask", {}, {"Rooms are", "That is me", "NEVER SHOWN"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.question);
    TempDir dir;
    write_bytes(fs::path(dir.path()) / "VORNHELP.DAT", archive_bytes(help_sections()));
    Terminal t(driver(dir, {"ansi", dir.path() + "/", "help", "VORNHELP.DAT", k.question}));
    run_to_end(t);
    std::string screen = t.screen_text();
    EXPECT_TRUE(contains(screen, "RESULT=" + std::to_string(k.result))) << screen;
    for (const char* s : k.shown) EXPECT_TRUE(contains(screen, s)) << screen;
    for (const char* s : k.not_shown) EXPECT_FALSE(contains(screen, s)) << screen;
    std::string upper = k.question;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(contains(screen, "QUESTION=" + upper)) << screen;
    if (k.result == 1 && contains(screen, "Rooms are")) {
      int r = 1;
      while (r < 23 && t.row(r).find("Rooms are") != 0) ++r;
      ASSERT_EQ(t.row(r).find("Rooms are"), 0u) << screen;
      // The colour name took effect: the answer is bright red (attribute 12).
      EXPECT_EQ(t.cell(r, 1).attr & 0x0F, 12);
      // The empty answer line is kept between the two lines.
      EXPECT_EQ(t.row(r + 1), std::string(80, ' '));
      EXPECT_EQ(t.row(r + 2).find("Upstairs, dearie."), 0u) << screen;
    }
  }
}

TEST(SendHelp, MissingHelpFileGivesNoAnswer) {
  TempDir dir;
  Terminal t(driver(dir, {"ansi", dir.path() + "/", "help", "VORNHELP.DAT", "a room"}));
  run_to_end(t);
  EXPECT_TRUE(contains(t.screen_text(), "RESULT=0"));
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "VORNHELP.DAT"));  // not created by the open
}

// A listed word ends the visit when it stands as a word of its own; the same
// letters inside the game's own words (Minerva's assassins, the companion's
// massage, a man of class, a pass at poker) let the questions go on.
TEST(SendHelp, FoulWordsEndTheVisitOnlyAsWholeWords) {
  struct Case {
    const char* question;
    bool ends;
  };
  const Case cases[] = {
      {"fuck", true},
      {"a room, you ASS", true},
      {"damn it, Vorna", true},
      {"what a dick!", true},
      {"SHIT", true},
      {"pussy-cat", true},
      {"ass's milk", true},
      {"Tell me about the assassins", false},
      {"a massage upstairs", false},
      {"I pass", false},
      {"a woman of class", false},
      {"I play the bass", false},
      {"damnation", false},
      {"dickens novels", false},
      {"SHITAKE mushrooms", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(HoldsFoulWord(c.question), c.ends);
  }
  // Through the kit's exit: both kinds once, as the caller sees them.
  for (const Case& c : {cases[1], cases[7]}) {
    SCOPED_TRACE(c.question);
    TempDir dir;
    write_bytes(fs::path(dir.path()) / "VORNHELP.DAT", archive_bytes(help_sections()));
    Terminal t(driver(dir, {"ansi", dir.path() + "/", "help", "VORNHELP.DAT", c.question}));
    if (!c.ends) {
      run_to_end(t);
      EXPECT_TRUE(contains(t.raw(), "DONE")) << t.raw();
      EXPECT_FALSE(contains(t.raw(), "foul language"));
      continue;
    }
    ASSERT_TRUE(t.wait_for("OH MY!  What foul language, I won't talk to you anymore!", kWait))
        << t.screen_text();
    ASSERT_TRUE(t.wait_for("Get out of my face!  Go!  Leave me alone!", kWait));
    ASSERT_TRUE(t.wait_for("Press any key", kWait));
    // The two lines, an empty line, then the pause.
    int r = 1;
    while (r < 22 && t.row(r).find("OH MY!") != 0) ++r;
    const auto padded = [](std::string s) { return s + std::string(80 - s.size(), ' '); };
    EXPECT_EQ(t.row(r), padded("OH MY!  What foul language, I won't talk to you anymore!"));
    EXPECT_EQ(t.row(r + 1), padded("Get out of my face!  Go!  Leave me alone!"));
    EXPECT_EQ(t.row(r + 2), padded(""));
    EXPECT_EQ(t.row(r + 3), padded(std::string(25, ' ') + "< Press any key to continue >"));
    t.type("k");
    EXPECT_EQ(t.wait_exit(kWait), 0);
    EXPECT_FALSE(contains(t.raw(), "DONE"));
    EXPECT_FALSE(contains(t.raw(), "Rooms are"));
    const std::string log = ReadWholeFile(dir.path() + "/driver.log");
    EXPECT_TRUE(contains(log, "Exiting with errorlevel 0 (foul language at madame Vorna's "
                              "questions)")) << log;
  }
}

TEST(ClearScreen, RipCallersGetTheKeyBar) {
  for (const char* mode : {"rip", "ansi"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    write_bytes(fs::path(dir.path()) / "VORNRIP.ART", archive_bytes({{"KWO_KEYS", {"!|KEYBAR\r\n"}}}));
    Terminal t(driver(dir, {mode, dir.path() + "/", "clear"}));
    run_to_end(t);
    bool rip = std::string(mode) == "rip";
    EXPECT_EQ(contains(t.raw(), "!|KEYBAR\r\n`\n\r\n\r"), rip) << t.raw();
    EXPECT_TRUE(contains(t.raw(), "\x1b[2J") || contains(t.raw(), "\x1b[H\x1b[J")) << t.raw();
  }
}

TEST(DisplayImbedded, PowerBarForAnsiCallersPlainTextOtherwise) {
  TempDir dir;
  {
    Terminal t(driver(dir, {"ansi", dir.path() + "/", "power"}));
    run_to_end(t);
    EXPECT_TRUE(contains(t.raw(), POWER_BAR_ANSI));
    // Two red, three yellow, six green blocks on the first row.
    int row = 0;
    for (int r = 1; r <= 25 && row == 0; ++r) {
      if (t.row(r).find("\u25A0") != std::string::npos) row = r;
    }
    ASSERT_NE(row, 0) << t.screen_text();
    const int colours[11] = {12, 12, 14, 14, 14, 10, 10, 10, 10, 10, 10};
    for (int c = 0; c < 11; ++c) {
      EXPECT_EQ(t.cell(row, c + 1).text, "\u25A0");
      EXPECT_EQ(t.cell(row, c + 1).attr & 0x0F, colours[c]) << "block " << c;
    }
  }
  Terminal t(driver(dir, {"plain", dir.path() + "/", "power"}));
  run_to_end(t);
  EXPECT_TRUE(contains(t.screen_text(), "plain bar"));
  EXPECT_FALSE(contains(t.raw(), "\xFE"));
}

// Which of the four forms reaches the caller: RIP raw to a RIP caller, else
// AVATAR, ANSI or plain by the caller's modes, each only when it is given.
TEST(DisplayImbedded, PicksTheFormForTheCaller) {
  struct Case {
    const char* mode;
    std::vector<std::string> texts;  // plain, ANSI, AVATAR, RIP; "-" for none
    const char* shown;               // "" when nothing is shown
  };
  const std::vector<Case> cases = {
      {"rip", {"PLAIN", "ANSI", "AVT", "!|RIP"}, "!|RIP"},
      {"rip", {"PLAIN", "ANSI", "AVT", "-"}, "ANSI"},
      {"avatar", {"PLAIN", "ANSI", "AVT", "!|RIP"}, "AVT"},
      {"avatar", {"PLAIN", "ANSI", "-", "!|RIP"}, "ANSI"},
      {"ansi", {"PLAIN", "-", "AVT", "!|RIP"}, "PLAIN"},
      {"plain", {"PLAIN", "ANSI", "AVT", "!|RIP"}, "PLAIN"},
      {"plain", {"-", "ANSI", "AVT", "!|RIP"}, ""},
  };
  for (const Case& k : cases) {
    std::string what = std::string(k.mode);
    for (const std::string& text : k.texts) what += " " + text;
    SCOPED_TRACE(what);
    TempDir dir;
    std::vector<std::string> args = {k.mode, dir.path() + "/", "imbedded"};
    args.insert(args.end(), k.texts.begin(), k.texts.end());
    Terminal t(driver(dir, args));
    run_to_end(t);
    const std::string raw = t.raw();
    for (const char* form : {"PLAIN", "ANSI", "AVT", "!|RIP"}) {
      EXPECT_EQ(contains(raw, form), std::string(form) == k.shown) << form << " in " << raw;
    }
  }
}

// The screen archives the build put into the module directory, copied into
// `dir` (a short path, wherever the checkout lies); the directory to show them
// from.
std::string ShippedArchives(const TempDir& dir) {
  for (const char* name : {"VORNANS.ART", "VORNASC.ART", "VORNRIP.ART"})
    fs::copy_file(fs::path(VORNAS_MODULE_DIR) / name, fs::path(dir.path()) / name);
  return dir.path() + "/";
}

// The screens the build puts into the module directory, as a caller sees them.
TEST(ShippedScreens, EmptyLeavesRoomForTheInventoryTexts) {
  TempDir dir;
  Terminal t(driver(dir, {"ansi", ShippedArchives(dir), "backdrop", "Empty"}));
  run_to_end(t);
  EXPECT_EQ(t.row(1).substr(0, 13), "RESULT=1 DONE");
  // Nothing scrolled: the cloak's peg is still on row 3, the buckles of the
  // pack's flap on row 22 and the floorboards on row 25.
  EXPECT_EQ(t.cell(3, 75).text, "\u2584");
  EXPECT_EQ(t.cell(22, 47).text, "\u256a");
  EXPECT_EQ(t.cell(25, 40).text, "\u2580");
  // The inventory's texts stay clear: rows 1-2 to column 73, the listing's
  // rows to column 70, the menu's rows 17-20 to column 23.
  EXPECT_EQ(t.row(2).substr(0, 73), std::string(73, ' '));
  for (int r = 3; r <= 16; ++r) {
    EXPECT_EQ(t.row(r).substr(0, 70), std::string(70, ' ')) << "row " << r;
  }
  for (int r = 17; r <= 20; ++r) {
    EXPECT_EQ(t.row(r).substr(0, 23), std::string(23, ' ')) << "row " << r;
  }
}

// The redrawn pictures keep clear of the texts their scenes print over them,
// and none of them scrolls: each still shows its marks on the rows drawn.
TEST(ShippedScreens, PicturesLeaveTheirScenesTextsClear) {
  struct Mark {
    int row, col;
    const char* glyph;
  };
  struct Area {
    int top, bottom, left, right;
  };
  struct Case {
    std::string screen;
    std::vector<Mark> marks;
    std::vector<Area> clear;  // where the scene's texts and windows go
  };
  std::vector<Case> cases = {
      // the keno board's 22 beside its 21; the story, the menu and R)eturn
      {"VORN0016", {{5, 69, "2"}, {5, 70, "1"}, {5, 72, "2"}, {5, 73, "2"}},
       {{11, 15, 1, 70}, {17, 21, 1, 20}}},
      // the flash on the thief; the lines that follow the picture
      {"VORN0009", {{10, 60, "\u2588"}}, {{21, 25, 1, 80}}},
      {"VORN0008", {{5, 37, "*"}}, {{21, 25, 1, 80}}},
      // the skull's teeth; the fight's texts and the turn's results
      {"KWO_0003", {{12, 58, "\u2564"}}, {{2, 14, 1, 43}, {15, 24, 1, 70}}},
      // Cordelia's cap; her greeting, offer and menu, then the dealings
      {"KWO_0005", {{5, 57, "\u2588"}}, {{2, 2, 1, 67}, {3, 13, 1, 40}, {14, 21, 1, 80}}},
  };
  // Every item picture: the table top under the item on row 20; the item's
  // window and its key prompt over rows 1-8.
  std::vector<int> pictures;
  for (int n = 1; n <= 32; ++n) pictures.push_back(n);
  for (int n = 101; n <= 106; ++n) pictures.push_back(n);
  for (int n : pictures) {
    char name[16];
    std::snprintf(name, sizeof name, "OBJS%4.4d", n);
    cases.push_back({name, {{20, 40, "\u2584"}}, {{2, 7, 5, 75}, {8, 8, 25, 53}}});
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.screen);
    TempDir dir;
    Terminal t(driver(dir, {"ansi", ShippedArchives(dir), "backdrop", k.screen}));
    run_to_end(t);
    for (const Mark& m : k.marks) {
      EXPECT_EQ(t.cell(m.row, m.col).text, m.glyph) << "row " << m.row << " col " << m.col;
    }
    for (const Area& a : k.clear) {
      for (int r = a.top; r <= a.bottom; ++r) {
        for (int c = a.left; c <= a.right; ++c) {
          const TermCell cell = t.cell(r, c);
          EXPECT_TRUE(cell.text.empty() || cell.text == " ") << "row " << r << " col " << c;
        }
      }
    }
  }
}

TEST(ShippedScreens, RipCallersGetTheKeyBarScript) {
  TempDir dir;
  Terminal t(driver(dir, {"rip", ShippedArchives(dir), "clear"}));
  run_to_end(t);
  EXPECT_TRUE(contains(t.raw(), "!|1K\r\n!|S0101|B0096HR9P\r\n")) << t.raw();
}

}  // namespace
