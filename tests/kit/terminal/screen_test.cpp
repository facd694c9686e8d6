// Windows and screen saves as the caller sees them: a pop-up over ANSI art,
// removed, and nested saves and windows, each step compared cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "kit_env.h"

namespace {

std::string sgr(int fg, int bg, bool bold, bool blink) {
  std::string s = "\x1b[0";
  if (bold) s += ";1";
  if (blink) s += ";5";
  return s + ";3" + std::to_string(fg) + ";4" + std::to_string(bg) + "m";
}

std::string at(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// Dense BBS-style art over rows 1-24: CP437 blocks and lines in changing
// colours, bright and blinking cells, two rows filled by auto-wrap, a row
// with cursor-forward gaps and a saved/restored cursor, and a row erased
// with a background colour.
std::string make_art() {
  const std::string glyphs = "\xB0\xB1\xB2\xDB\xDC\xDF\xC4\xCD\xB3\xBA\xC9\xBB" "AbZ#*";
  std::string a = "\x1b[0m\x1b[2J" + at(1, 1);
  auto cell = [&](int r, int c, std::string& prev) {
    std::string s = sgr((r + c / 3) % 8, (r * 3 + c / 7) % 8, (c / 5 + r) % 2, r % 6 == 0 && c % 9 == 0);
    if (s != prev) a += s;
    prev = s;
    a += glyphs[(r * 7 + c) % glyphs.size()];
  };
  for (int r = 1; r <= 24; ++r) {
    std::string prev;
    if (r == 11) continue;  // filled by the wrap of row 10
    a += at(r, 1);
    if (r == 10) {
      for (int c = 1; c <= 160; ++c) cell(r, c, prev);
    } else if (r == 12) {
      for (int c = 1; c <= 70; c += 10) {
        for (int k = 0; k < 6; ++k) cell(r, c + k, prev);
        a += "\x1b[4C";
      }
      a += "\x1b[s" + at(1, 1) + "\x1b[u" + sgr(7, 1, true, false) + "saved";
    } else if (r == 14) {
      a += sgr(3, 4, false, false) + "\x1b[K" + at(14, 20) + sgr(1, 4, true, false) + "erased row";
    } else {
      for (int c = 1; c <= 80; ++c) cell(r, c, prev);
    }
  }
  return a + "\x1b[0m";
}

class Screens : public ::testing::Test, public KitEnv {};

// Moves the demo's step-by-step scenario to step `n` (a key goes on from the
// step before) and waits until it is drawn.
::testing::AssertionResult go_to(const KitEnv& env, Terminal& t, int n) {
  if (n > 1) t.type(" ");
  const std::string want = std::to_string(n);
  if (t.wait_until([&] { return env.read_file("step") == want; })) {
    t.pump(0);  // what was sent before the step
    if (t.refused().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the terminal refused: " << t.refused();
  }
  return ::testing::AssertionFailure() << "step " << n << " never came\n" << t.screen_text();
}

TEST_F(Screens, PopUpOverAnsiArtLeavesEveryCellAsItWas) {
  write_file("ART.ANS", make_art());
  auto t = start({"window", "ART.ANS"});
  ASSERT_TRUE(go_to(*this, *t, 1));
  Snapshot art = snapshot(*t);
  // The art arrived whole: a wrapped row, the gaps and the erased row.
  EXPECT_NE(t->row(12).find("saved"), std::string::npos) << t->row(12);
  EXPECT_EQ(t->cell(14, 1).attr & 0x70, 0x10);  // erased with the background
  EXPECT_EQ(t->row(14).substr(19, 10), "erased row");

  ASSERT_TRUE(go_to(*this, *t, 2));
  EXPECT_NE(t->row(8).find("Pop-up Title"), std::string::npos) << t->row(8);
  EXPECT_NE(t->row(12).find("Inside the window"), std::string::npos) << t->row(12);
  EXPECT_EQ(t->cell(12, 10).attr, 0x0F);
  EXPECT_EQ(t->cell(16, 5).attr, 0x09);  // border, bottom left
  EXPECT_EQ(t->cell(13, 40).text, " ");  // inside cleared
  EXPECT_EQ(t->cell(13, 40).attr, 0x00);

  ASSERT_TRUE(go_to(*this, *t, 3));
  EXPECT_EQ(snapshot_diff(art, snapshot(*t)), "");
}

// Art that clears the screen part-way and goes on without positioning the
// cursor: ANSI.SYS homes the cursor on ESC[2J, a VT terminal does not, so the
// kit must leave both kinds of terminal with the same picture.
TEST_F(Screens, ClearInsideArtLeavesTerminalAndShadowAgreeing) {
  std::string art = "old text";
  for (int i = 0; i < 9; ++i) art += "\r\n";
  write_file("CLS.ANS", art + "\x1b[2J\x1b[1;33mline one\r\nline two\r\n");
  auto t = start({"window", "CLS.ANS"});
  ASSERT_TRUE(go_to(*this, *t, 1));
  Snapshot before = snapshot(*t);
  EXPECT_EQ(t->row(1).substr(0, 8), "line one") << t->screen_text();
  ASSERT_TRUE(go_to(*this, *t, 2));
  ASSERT_TRUE(go_to(*this, *t, 3));
  EXPECT_EQ(snapshot_diff(before, snapshot(*t)), "");
}

// Windows at every edge and corner of the screen (row 25 and column 80
// included) put back every cell, and nothing scrolls.
TEST_F(Screens, WindowsAtTheScreenEdgesPutEveryCellBack) {
  std::string art = make_art() + at(25, 1);
  for (int c = 1; c <= 79; ++c) art += sgr(c % 8, (c / 8) % 8, c % 2, false) + "\xB2";
  art += "\x1b[0m" + at(25, 80) + "\x1b[44m\x1b[K\x1b[0m" + at(3, 3);
  write_file("EDGE.ANS", art);
  auto t = start({"edges", "EDGE.ANS"});
  ASSERT_TRUE(go_to(*this, *t, 1));
  Snapshot before = snapshot(*t);
  EXPECT_EQ(t->cell(25, 80).attr & 0x70, 0x10) << "the corner's own colour";
  const struct {
    int row, col;  // a corner of the frame
    const char* corner;
  } frames[] = {{1, 1, "┌"}, {1, 80, "┐"}, {25, 1, "└"}, {25, 80, "┘"}, {25, 80, "┘"}};
  int n = 2;
  for (const auto& f : frames) {
    ASSERT_TRUE(go_to(*this, *t, n++));
    EXPECT_EQ(t->cell(f.row, f.col).text, f.corner) << "window " << n / 2;
    EXPECT_EQ(t->cell(f.row, f.col).attr, 0x0E) << "window " << n / 2;
    ASSERT_TRUE(go_to(*this, *t, n++));
    EXPECT_EQ(snapshot_diff(before, snapshot(*t)), "") << "window " << n / 2 - 1 << " removed";
  }
}

// A plain caller's screen comes back with the cursor where it was saved,
// on a terminal that clears on a form feed.
TEST_F(Screens, PlainRestorePutsTheCursorBack) {
  auto t = start({"--plain", "prompt-restore"});
  ASSERT_TRUE(t->wait_for("How much?")) << t->screen_text();
  t->type("x");
  ASSERT_TRUE(go_to(*this, *t, 1));
  EXPECT_EQ(t->row(1).substr(0, 10), "Gold: 500 ") << t->screen_text();
  EXPECT_EQ(t->row(2).find_first_not_of(' '), std::string::npos) << t->screen_text();
  ASSERT_TRUE(go_to(*this, *t, 2));
  EXPECT_EQ(t->row(1).substr(0, 4), "top ") << t->screen_text();
  EXPECT_EQ(t->row(4).substr(0, 2), "X ") << t->screen_text();
}

// The demo's nested scenario: screen saves and windows inside one another.
using NestedSaves = Screens;

TEST_F(NestedSaves, SavesAndWindowsInsideOneAnotherRestoreTheirOwnScreens) {
  auto t = start({"nested"});
  ASSERT_TRUE(go_to(*this, *t, 1));
  Snapshot a = snapshot(*t);
  ASSERT_NE(t->screen_text().find("SCREEN A"), std::string::npos);
  ASSERT_TRUE(go_to(*this, *t, 2));
  Snapshot b = snapshot(*t);
  ASSERT_NE(t->screen_text().find("SCREEN B"), std::string::npos);
  ASSERT_TRUE(go_to(*this, *t, 3));
  ASSERT_NE(t->screen_text().find("SCREEN C"), std::string::npos);

  ASSERT_TRUE(go_to(*this, *t, 4));  // inner restore
  EXPECT_EQ(snapshot_diff(b, snapshot(*t)), "") << "inner save";
  ASSERT_TRUE(go_to(*this, *t, 5));  // outer restore
  EXPECT_EQ(snapshot_diff(a, snapshot(*t)), "") << "outer save";

  ASSERT_TRUE(go_to(*this, *t, 6));  // window One
  Snapshot one = snapshot(*t);
  EXPECT_NE(t->row(5).find("One"), std::string::npos) << t->row(5);
  EXPECT_NE(snapshot_diff(a, one), "");
  ASSERT_TRUE(go_to(*this, *t, 7));  // window Two over One
  EXPECT_NE(t->row(10).find("Two"), std::string::npos) << t->row(10);
  ASSERT_TRUE(go_to(*this, *t, 8));  // Two removed
  EXPECT_EQ(snapshot_diff(one, snapshot(*t)), "") << "window Two removed";
  ASSERT_TRUE(go_to(*this, *t, 9));  // a full screen while One is open
  ASSERT_NE(t->screen_text().find("SCREEN D"), std::string::npos);
  ASSERT_TRUE(go_to(*this, *t, 10));  // screen saved under the window restored
  EXPECT_EQ(snapshot_diff(one, snapshot(*t)), "") << "save taken with a window open";
  ASSERT_TRUE(go_to(*this, *t, 11));  // One removed
  EXPECT_EQ(snapshot_diff(a, snapshot(*t)), "") << "window One removed";
  t->type(" ");
  EXPECT_EQ(t->wait_exit(), 0);
}

}  // namespace
