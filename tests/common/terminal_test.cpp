// The harness's reference terminal itself: colour conversion to PC attributes, CP437
// decoding, exit codes and hang-up, checked with a shell's printf.
#include <signal.h>

#include <gtest/gtest.h>

#include "common/terminal.h"

namespace {

Terminal::Options shell(const std::string& script, bool cp437 = false) {
  Terminal::Options o;
  o.argv = {"/bin/sh", "-c", script};
  o.cp437_wire = cp437;
  return o;
}

struct SgrCase {
  const char* sgr;      // parameters of ESC [ ... m
  unsigned char attr;   // PC attribute the cell must show
};

TEST(Harness, SgrBecomesPcAttribute) {
  const SgrCase cases[] = {
      {"0", 0x07},        {"31", 0x04},         {"34", 0x01},       {"33", 0x06},
      {"36", 0x03},       {"35", 0x05},         {"1;31", 0x0C},     {"1;30", 0x08},
      {"94", 0x09},       {"1;34;43", 0x69},   {"37;41", 0x47},
      {"5;32;44", 0x92},  {"7;32", 0x20},       {"38;5;12", 0x09},  {"38;2;224;0;0", 0x04},
  };
  std::string script = "printf '";
  for (const SgrCase& c : cases) script += std::string("\\033[0;") + c.sgr + "mX";
  script += "\\033[0m\\nEND\\n'; sleep 5";
  Terminal t(shell(script));
  ASSERT_TRUE(t.wait_for("END"));
  int col = 1;
  for (const SgrCase& c : cases) {
    TermCell cell = t.cell(1, col++);
    EXPECT_EQ(cell.text, "X") << c.sgr;
    EXPECT_EQ(cell.attr, c.attr) << "SGR " << c.sgr;
  }
  EXPECT_EQ(t.cell(1, col).text, " ");
}

TEST(Harness, ScreenRowsCursorAndRawBytes) {
  Terminal t(shell("printf 'ab\\033[3;10Hmid\\342\\224\\214'; sleep 5"));
  ASSERT_TRUE(t.wait_for("mid"));
  ASSERT_TRUE(t.wait_for("\u250C"));
  EXPECT_EQ(t.row(1), "ab" + std::string(78, ' '));
  EXPECT_EQ(t.row(3).substr(9, 3), "mid");
  EXPECT_EQ(t.cell(3, 13).text, "\u250C");
  EXPECT_EQ(t.cursor_row(), 3);
  EXPECT_EQ(t.cursor_col(), 14);
  EXPECT_NE(t.raw().find("\x1b[3;10Hmid\xE2\x94\x8C"), std::string::npos);
  t.clear_raw();
  EXPECT_TRUE(t.raw().empty());
  EXPECT_EQ(t.row(1).substr(0, 2), "ab");  // the screen stays
}

// ANSI.SYS cursor save and restore (CSI s, CSI u), also split across writes.
TEST(Harness, SavedCursorPosition) {
  Terminal t(shell("printf 'ab\\033[s\\033[5;5Hxy\\033'; sleep 0.2; printf '[uZ\\033[s'; "
                   "printf '\\033[9;9H\\033['; sleep 0.2; printf 'uW END'; sleep 5"));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.row(1).substr(0, 5), "abZW ");
  EXPECT_EQ(t.row(5).substr(4, 2), "xy");
}

// CSI s/u and ESC 7/8 share one cursor slot, as in the kit and in xterm.
TEST(Harness, OneCursorSlotForBothSaves) {
  Terminal t(shell("printf '\033[3;3H\0337\033[6;6H\033[sA\0338B\033[9;9H\0337\033[uC END'; "
                   "sleep 5"));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.cell(6, 6).text, "B") << "ESC 8 went to where CSI s saved, over the A";
  EXPECT_EQ(t.cell(3, 3).text, " ");
  EXPECT_EQ(t.cell(9, 9).text, "C") << "CSI u went to where ESC 7 saved";
}

// A form feed clears the screen and homes the cursor, as BBS terminals do.
TEST(Harness, FormFeedClearsTheScreen) {
  Terminal t(shell("printf 'old text\n\033[5;5Hmore\fnew END'; sleep 5"));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.row(1).substr(0, 9), "new END  ");
  EXPECT_EQ(t.row(5).find_first_not_of(' '), std::string::npos);
}

// libvterm 0.1.4 overruns on 17 or more parameters: such a sequence is
// refused and reported, the rest of the output still shown.
TEST(Harness, OverlongParameterListIsRefusedNotFed) {
  Terminal t(shell("printf 'A\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;31mB\033[1;31mC END'; "
                   "sleep 5"));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.row(1).substr(0, 3), "ABC");
  EXPECT_NE(t.refused().find("17 parameters"), std::string::npos) << t.refused();
  EXPECT_EQ(t.cell(1, 2).attr, 0x07);
  EXPECT_EQ(t.cell(1, 3).attr, 0x0C);
}

TEST(Harness, Cp437WireDecoding) {
  Terminal t(shell("printf '\\332\\304\\277 \\260\\333 caf\\202 END'; sleep 5", true));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.row(1).substr(0, std::string("┌─┐ ░█ café").size()), "┌─┐ ░█ café");
}

// A PC terminal shows the card suits and the other pictures below 32 that it
// does not act on; a tab, carriage return and line feed still move.
TEST(Harness, Cp437WireShowsThePicturesOfControlBytes) {
  Terminal t(shell("printf '\\003\\004\\005\\006\\020\\021\\036\\177|\\tT\\r\\nEND'; sleep 5", true));
  ASSERT_TRUE(t.wait_for("END"));
  EXPECT_EQ(t.row(1).substr(0, std::string("♥♦♣♠►◄▲⌂|").size()), "♥♦♣♠►◄▲⌂|");
  EXPECT_EQ(t.cell(1, 17).text, "T");
  EXPECT_EQ(t.row(2).substr(0, 3), "END");
}

TEST(Harness, TypedKeysReachTheProgram) {
  Terminal t(shell("stty raw -echo; printf 'READY\\n'; head -c 3 | od -An -c; sleep 5"));
  ASSERT_TRUE(t.wait_for("READY"));
  EXPECT_FALSE(t.line_mode());
  t.type("x\ry");
  EXPECT_TRUE(t.wait_for("x  \\r   y"));
}

struct ExitCase {
  const char* script;
  int code;
};

TEST(Harness, ExitCodes) {
  const ExitCase cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"kill -TERM $$", 128 + SIGTERM},
      {"kill -KILL $$", 128 + SIGKILL},
  };
  for (const ExitCase& c : cases) {
    Terminal t(shell(c.script));
    EXPECT_EQ(t.wait_exit(), c.code) << c.script;
    EXPECT_FALSE(t.running());
  }
}

TEST(Harness, WaitsEndEarlyAndTimeOut) {
  Terminal t(shell("printf 'first\\n'; sleep 30"));
  EXPECT_TRUE(t.wait_for("first"));
  EXPECT_FALSE(t.wait_for("never", 200));
  EXPECT_FALSE(t.wait_for_raw("never", 200));
  EXPECT_EQ(t.wait_exit(200), -1);
  EXPECT_TRUE(t.running());
  t.signal(SIGKILL);
  EXPECT_EQ(t.wait_exit(), 128 + SIGKILL);
}

TEST(Harness, HangupSendsSighup) {
  Terminal t(shell("printf 'up\\n'; sleep 30"));
  ASSERT_TRUE(t.wait_for("up"));
  EXPECT_TRUE(t.line_mode());
  t.hangup();
  EXPECT_EQ(t.wait_exit(), 128 + SIGHUP);
}

TEST(Harness, DestructorKillsARunningProgram) {
  pid_t pid;
  {
    Terminal t(shell("sleep 30"));
    pid = t.pid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(t.running());
  }
  EXPECT_EQ(kill(pid, 0), -1);  // reaped: no such process
}

TEST(Harness, ChildEnvironment) {
  Terminal::Options o = shell("printf '[%s][%s][%s]\\n' \"$TERM\" \"$LANG\" \"$EXTRA\"; sleep 5");
  o.env = {"EXTRA=yes"};
  Terminal t(o);
  EXPECT_TRUE(t.wait_for("[ansi][C.UTF-8][yes]"));
  Terminal::Options o2 = shell("printf '[%s][%s]\\n' \"$LANG\" \"${TERM-unset}\"; sleep 5");
  o2.env = {"LANG=C", "TERM"};
  Terminal t2(o2);
  EXPECT_TRUE(t2.wait_for("[C][unset]")) << t2.screen_text();
}

}  // namespace
