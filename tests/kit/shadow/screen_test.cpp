// Screen save/restore, windows, boxes, screen control and file display: what
// the kit sends is played into the reference terminal, which must agree with
// the shadow, and what was covered must come back cell for cell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/shadow_text.h"
#include "common/temp_dir.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/repaint.h"
#include "kit/shadow.h"
#include "kit/wire.h"
#include "ref_terminal.h"

namespace {

// Full-screen ANSI art: colour changes every few cells (bright, blink,
// backgrounds), CP437 blocks and lines, every cell written up to row 25
// column 80, then the cursor and colour left somewhere in the middle.
std::string ansi_art() {
  // Each SGR starts with 0, so every switch sets the whole attribute and does not depend on the
  // one before it.
  static const char* kSgr[] = {"\x1b[0;1;31;44m", "\x1b[0;32m",      "\x1b[0;5;1;33;41m",
                               "\x1b[0;36;47m",   "\x1b[0;1;37;45m", "\x1b[0;30;46m"};
  // The table has 19 bytes: sizeof counts the terminator, so the modulus below subtracts 1.
  static const char kGlyphs[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xC4\xCD\xBA\xC9 abcXYZ#%";
  std::string s = "\x1b[0m\x1b[2J\x1b[H";
  // Writes all 2000 cells in order from home, relying on the terminal's wrap to move to the next
  // row.
  for (int i = 0; i < SHADOW_ROWS * SHADOW_COLS; ++i) {
    // The colour changes every 7 cells and cycles through the six SGRs: cell 0 takes the first,
    // cell 7 the second and cell 42 the first again.
    if (i % 7 == 0) s += kSgr[(i / 7) % 6];
    // Adding i / 80, the row, shifts the pattern on each row; cell 81 picks index (405 + 1) % 19 =
    // 7.
    s += kGlyphs[(i * 5 + i / 80) % (sizeof(kGlyphs) - 1)];
  }
  // Moving the cursor away from the last cell clears the pending wrap; row 12, column 34 is also
  // the one cursor move allowed outside the window in the pop-up test.
  s += "\x1b[12;34H\x1b[0;1;32m";
  return s;
}

size_t count_of(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

class KitScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // An in-memory file keeps the kit's output readable by offset, and unlike a pipe its writes
    // never block on a full buffer.
    out_fd_ = memfd_create("kit-out", 0);
    ASSERT_GE(out_fd_, 0);
    ASSERT_EQ(pipe(keys_), 0);
    // od_control is global, so it is reset here and no setting leaks from one test into the next.
    od_control = OdControl{};
    od_control.user_ansi = true;
    od_control.od_charset = OdCharset::Cp437;
    // The kit reads keys from the pipe's read end, which press() fills, and writes its output into
    // the memfd.
    wire_use_fds(keys_[0], out_fd_);
    // The shadow starts blank with the cursor at home, matching the RefTerminal that is built with
    // the fixture.
    shadow_reset(kit_shadow());
  }

  void TearDown() override {
    // Flushing first makes any output still held by the kit land in this test's memfd before the
    // descriptors change.
    kit_flush();
    static const int null_fd = open("/dev/null", O_RDWR);  // kept for the process
    // The kit is pointed at /dev/null before the descriptors are closed, so it never keeps a
    // closed number that a later open could reuse.
    wire_use_fds(null_fd, null_fd);
    close(out_fd_);
    close(keys_[0]);
    close(keys_[1]);
  }

  // Everything the kit wrote since the last call.
  std::string sent() {
    kit_flush();
    std::string out;
    char buf[8192];
    ssize_t n;
    // Reading from read_at_ returns only what was written since the last call; the loop runs until
    // pread returns 0 at the end of the file.
    while ((n = pread(out_fd_, buf, sizeof buf, read_at_)) > 0) {
      out.append(buf, static_cast<size_t>(n));
      read_at_ += n;
    }
    return out;
  }

  // Plays the new output into the reference terminal; it must show what the
  // shadow believes.
  void expect_terminal_agrees() {
    // ref_ builds up state across calls, so it must get every byte the kit sent exactly once and
    // in order.
    ref_.feed(sent());
    EXPECT_EQ(screen_difference(ref_, kit_shadow()), "");
  }

  void paint(const std::string& bytes) {
    kit_send(bytes.data(), bytes.size());
    expect_terminal_agrees();
  }

  void press(const char* keys) { ASSERT_EQ(write(keys_[1], keys, strlen(keys)), static_cast<ssize_t>(strlen(keys))); }

  int out_fd_ = -1;
  int keys_[2] = {-1, -1};
  off_t read_at_ = 0;
  RefTerminal ref_;
};

// ---- Windows ----

// Output that writes a character into the bottom-right cell, which scrolls
// a terminal that wraps at once (ANSI.SYS): "" when there is none.
std::string writes_bottom_right(const std::string& bytes) {
  // Replays the bytes into a private shadow, starting from a blank screen, and reports the first
  // byte printed while the cursor is in row 25, column 80 with no wrap pending, for example "byte
  // 12 of 40".
  ShadowScreen watch;
  shadow_reset(watch);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    const bool at_corner = watch.row == SHADOW_ROWS - 1 && watch.col == SHADOW_COLS - 1 &&
                           !watch.wrap_pending;
    // Bytes inside an escape sequence, such as the H of a cursor move to 25;80, are not printed,
    // and neither are control bytes, so neither counts as a write.
    if (at_corner && shadow_in_ground(watch) && !kit_is_control_byte(b))
      return "byte " + std::to_string(i) + " of " + std::to_string(bytes.size());
    shadow_feed_byte(watch, b);
  }
  return "";
}

// Restores and windows at the screen's edge put the bottom-right cell back
// without writing into it, and the terminal still shows what the shadow holds.
TEST_F(KitScreen, NothingIsWrittenIntoTheBottomRightCell) {
  std::vector<unsigned char> buf(OD_SCREEN_BUFFER_SIZE);
  // Three contents for the corner: a coloured letter, a blank on blue and a plain blank, so the
  // restore has to bring back both a character and a colour there.
  for (const char* corner : {"\x1b[0;1;33;41mZ", "\x1b[0;44m \x1b[0m", "\x1b[0m "}) {
    // Moving to 5;5 after the corner is written leaves the cursor away from the corner, with no
    // wrap pending.
    paint(ansi_art() + "\x1b[25;80H" + corner + "\x1b[5;5H");
    ASSERT_TRUE(od_save_screen(buf.data()));
    const ShadowScreen saved = kit_shadow();
    od_clr_scr();
    // The clear's bytes are dropped and never reach ref_, so the restore's output alone has to
    // bring the terminal back to the saved screen.
    sent();
    ASSERT_TRUE(od_restore_screen(buf.data()));
    const std::string restore = sent();
    EXPECT_EQ(writes_bottom_right(restore), "") << corner;
    ref_.feed(restore);
    EXPECT_EQ(screen_difference(ref_, kit_shadow()), "") << corner;
    // Comparing two shadow screens also checks the cursor and the current attribute, so the
    // restore puts those back as well.
    EXPECT_EQ(screen_difference(saved, kit_shadow()), "") << corner;

    // The window spans columns 50 to 80 and rows 18 to 25, so its bottom-right border corner falls
    // on the screen's last cell.
    void* w = od_window_create(50, 18, 80, 25, "Corner", 0x0E, 0x0F, 0x10, 0);
    ASSERT_NE(w, nullptr);
    const std::string open = sent();
    EXPECT_EQ(writes_bottom_right(open), "") << corner;
    ref_.feed(open);
    EXPECT_EQ(kit_shadow().cells[24][79].ch, 0xD9) << corner;
    EXPECT_EQ(screen_difference(ref_, kit_shadow()), "") << corner;
    ASSERT_TRUE(od_window_remove(w));
    const std::string close = sent();
    EXPECT_EQ(writes_bottom_right(close), "") << corner;
    ref_.feed(close);
    EXPECT_EQ(screen_difference(ref_, kit_shadow()), "") << corner;
    EXPECT_EQ(screen_difference(saved, kit_shadow()), "") << corner;
  }
}

TEST_F(KitScreen, PopUpOverArtPutsBackEveryCellAndColour) {
  paint(ansi_art());
  const ShadowScreen before = kit_shadow();

  // Border attribute 9, title attribute 11 and interior attribute 0.
  void* w = od_window_create(5, 15, 75, 22, "Incoming Inter-IGM Announcement", 9, 11, 0, 0);
  ASSERT_NE(w, nullptr);
  expect_terminal_agrees();
  const ShadowScreen& s = kit_shadow();
  EXPECT_EQ(s.cells[14][4].ch, 0xDA);
  EXPECT_EQ(s.cells[14][74].ch, 0xBF);
  EXPECT_EQ(s.cells[21][4].ch, 0xC0);
  EXPECT_EQ(s.cells[21][74].ch, 0xD9);
  EXPECT_EQ(s.cells[18][4].ch, 0xB3);
  EXPECT_EQ(s.cells[14][4].attr, 9);
  // 69 cells between the corners; the title and its blanks take 33.
  EXPECT_EQ(ShadowText(s, 14, 23, 33), " Incoming Inter-IGM Announcement ");
  // 69 inner cells minus the 33 of the title leave 36 dashes, 18 on each side, so the title's
  // leading blank sits at 0-based column 23 and its first letter at 24.
  EXPECT_EQ(s.cells[14][24].attr, 11);
  EXPECT_EQ(s.cells[14][22].ch, 0xC4);
  EXPECT_EQ(s.cells[15][5].ch, ' ');
  // Row 21, column 74 (0-based) is the last cell of the interior and is cleared in attribute 0.
  EXPECT_EQ(s.cells[20][73].attr, 0);
  EXPECT_EQ(s.cells[13][4].ch, before.cells[13][4].ch);  // just outside: untouched
  EXPECT_EQ(s.cells[22][75].attr, before.cells[22][75].attr);
  EXPECT_EQ(s.row, 15);  // inside: top+1, left+2
  EXPECT_EQ(s.col, 6);
  EXPECT_EQ(s.attr, 0);

  ASSERT_TRUE(od_window_remove(w));
  std::string removal = sent();
  ref_.feed(removal);
  EXPECT_EQ(screen_difference(ref_, kit_shadow()), "");
  EXPECT_EQ(screen_difference(before, kit_shadow()), "");
  // Only the window's rectangle is repainted.
  for (size_t at = removal.find("\x1b["); at != std::string::npos; at = removal.find("\x1b[", at + 1)) {
    int row = 0, col = 0, len = 0;
    // %n is stored only when the H after the two numbers matches, so a sequence such as 5;5m is
    // skipped.
    if (std::sscanf(removal.c_str() + at, "\x1b[%d;%dH%n", &row, &col, &len) == 2 && len > 0) {
      bool in_window = row >= 15 && row <= 22 && col >= 5 && col <= 75;
      EXPECT_TRUE(in_window || (row == 12 && col == 34)) << row << "," << col;
    }
  }
}

TEST_F(KitScreen, NestedWindowsRemovedNewestFirstRestoreEachLayer) {
  paint(ansi_art());
  struct Layer {
    int l, t, r, b;
  };
  // The layers overlap each other; the third reaches the bottom-right corner of the screen and the
  // fourth the top-left.
  const Layer layers[] = {{5, 15, 75, 22}, {10, 3, 40, 20}, {30, 10, 80, 25}, {1, 1, 12, 4}};
  std::vector<ShadowScreen> before;
  std::vector<void*> windows;
  for (const Layer& L : layers) {
    // The snapshot is taken before each window is created, so removing that window must give back
    // exactly this screen.
    before.push_back(kit_shadow());
    windows.push_back(od_window_create(L.l, L.t, L.r, L.b, "Layer", 2, 10, 0x17, 0));
    ASSERT_NE(windows.back(), nullptr);
    od_printf("inside");  // fits the smallest layer
    expect_terminal_agrees();
  }
  // Windows are removed newest first, and each removal is checked against the snapshot taken
  // before that window was created.
  while (!windows.empty()) {
    ASSERT_TRUE(od_window_remove(windows.back()));
    windows.pop_back();
    expect_terminal_agrees();
    EXPECT_EQ(screen_difference(before.back(), kit_shadow()), "") << "after removing layer " << windows.size();
    before.pop_back();
  }
}

TEST_F(KitScreen, WindowAtTheScreenCornerDoesNotScroll) {
  paint(ansi_art());
  const ShadowScreen before = kit_shadow();
  // A window over the whole screen draws all four screen corners, the bottom-right one included,
  // without scrolling the art.
  void* w = od_window_create(1, 1, 80, 25, "Whole screen", 9, 11, 0, 0);
  ASSERT_NE(w, nullptr);
  expect_terminal_agrees();
  EXPECT_EQ(kit_shadow().cells[24][79].ch, 0xD9);
  EXPECT_EQ(kit_shadow().cells[0][0].ch, 0xDA);
  ASSERT_TRUE(od_window_remove(w));
  expect_terminal_agrees();
  EXPECT_EQ(screen_difference(before, kit_shadow()), "");
}

TEST_F(KitScreen, WindowKeepsAPendingWrap) {
  // 80 '=' characters fill row 7 and leave the cursor in column 80 with a wrap pending.
  paint(ansi_art() + "\x1b[7;1H\x1b[0;33m" + std::string(80, '='));
  ASSERT_TRUE(kit_shadow().wrap_pending);
  const ShadowScreen before = kit_shadow();
  void* w = od_window_create(20, 10, 60, 15, "", 9, 11, 0, 0);
  ASSERT_TRUE(od_window_remove(w));
  expect_terminal_agrees();
  EXPECT_EQ(screen_difference(before, kit_shadow()), "");
  EXPECT_TRUE(kit_shadow().wrap_pending);
  // The pending wrap sends the first letter to the start of row 8, which is 0-based row 7.
  paint("next line");  // lands on row 8 on both screens
  EXPECT_EQ(ShadowText(kit_shadow(), 7, 0, 9), "next line");
}

TEST_F(KitScreen, WindowCoordinatesAreChecked) {
  struct Bounds {
    int l, t, r, b;
  };
  // Columns run from 1 to 80 and rows from 1 to 25, with left strictly below right and top
  // strictly below bottom: equal edges, swapped edges, zero, negative and oversized values are all
  // refused.
  const Bounds bad[] = {{0, 1, 10, 5},  {1, 0, 10, 5},   {1, 1, 81, 5}, {1, 1, 10, 26},
                        {10, 1, 10, 5}, {10, 5, 20, 5},  {20, 1, 10, 5}, {1, 9, 10, 5},
                        {-5, -5, 3, 3}, {1, 1, 1000, 1000}};
  paint(ansi_art());
  // The art's bytes are dropped so that the final check sees only what the refused calls sent.
  sent();
  for (const Bounds& b : bad) {
    EXPECT_EQ(od_window_create(b.l, b.t, b.r, b.b, "x", 9, 11, 0, 0), nullptr) << b.l << "," << b.t << "," << b.r << "," << b.b;
    EXPECT_FALSE(od_draw_box(b.l, b.t, b.r, b.b));
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(KitScreen, RemovingAForeignOrRemovedHandleIsRefused) {
  void* w = od_window_create(5, 5, 20, 10, "x", 9, 11, 0, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(od_window_remove(w));
  EXPECT_FALSE(od_window_remove(w));
  EXPECT_FALSE(od_window_remove(nullptr));
  int not_a_window = 0;
  // A pointer that od_window_create never returned, a null pointer and a handle already removed
  // are all refused.
  EXPECT_FALSE(od_window_remove(&not_a_window));
}

TEST_F(KitScreen, TitlesAreCentredCutAndCleaned) {
  struct Case {
    int l, r;
    const char* title;
    const char* top;  // the top line as drawn, '-' for the line, '+' for corners
  };
  // Each window is 12 cells wide with 10 inside. "Hi" plus its blanks takes 4, leaving 3 dashes on
  // each side; a 9-letter title leaves its single spare dash on the right; a longer title is cut
  // to 10; the ESC byte is dropped, leaving 6 letters, 2 blanks and 1 dash on each side.
  const Case cases[] = {
      {1, 12, "Hi", "+--- Hi ---+"},
      {1, 12, "1234567890", "+1234567890+"},
      {1, 12, "123456789", "+123456789-+"},
      {1, 12, "A much longer title", "+A much lon+"},
      {1, 12, "", "+----------+"},
      {1, 12, "a\x1b[31mb", "+- a[31mb -+"},
  };
  // ASCII box characters make the rows readable: slots 0 to 2 draw the top, 3 the left side, 7 the
  // right side, 6 the bottom line and 4 and 5 the bottom corners.
  od_control.od_box_chars[0] = '+';
  od_control.od_box_chars[1] = '-';
  od_control.od_box_chars[2] = '+';
  od_control.od_box_chars[3] = '|';
  od_control.od_box_chars[4] = '+';
  od_control.od_box_chars[5] = '+';
  od_control.od_box_chars[6] = '_';
  od_control.od_box_chars[7] = '!';
  for (const Case& c : cases) {
    void* w = od_window_create(c.l, 3, c.r, 6, c.title, 9, 11, 0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ShadowText(kit_shadow(), 2, 0, 12), c.top) << c.title;
    EXPECT_EQ(ShadowText(kit_shadow(), 3, 0, 12), "|          !");
    EXPECT_EQ(ShadowText(kit_shadow(), 5, 0, 12), "+__________+");
    ASSERT_TRUE(od_window_remove(w));
  }
  // The terminal is checked once, after all the windows have been opened and removed.
  expect_terminal_agrees();
}

TEST_F(KitScreen, PlainCallersGetNoWindowAndNoBytes) {
  // Without ANSI there is no window and no box, and od_set_cursor sends nothing, since the caller
  // cannot move the cursor.
  od_control.user_ansi = false;
  EXPECT_EQ(od_window_create(5, 5, 20, 10, "x", 9, 11, 0, 0), nullptr);
  EXPECT_FALSE(od_draw_box(5, 5, 20, 10));
  od_set_cursor(3, 3);
  EXPECT_EQ(sent(), "");
}

TEST_F(KitScreen, DrawBoxUsesTheCurrentColourAndLeavesTheRest) {
  paint(ansi_art());
  od_set_attrib(0x1E);
  const ShadowScreen before = kit_shadow();
  // The box uses the current attribute 0x1E for every border cell, leaves its interior alone and
  // puts the cursor back where it was.
  ASSERT_TRUE(od_draw_box(3, 4, 30, 10));
  expect_terminal_agrees();
  const ShadowScreen& s = kit_shadow();
  EXPECT_EQ(s.cells[3][2].ch, 0xDA);
  EXPECT_EQ(s.cells[9][29].ch, 0xD9);
  EXPECT_EQ(s.cells[3][10].ch, 0xC4);
  EXPECT_EQ(s.cells[6][29].ch, 0xB3);
  EXPECT_EQ(s.cells[6][29].attr, 0x1E);
  // The interior is 0-based rows 4 to 8 and columns 3 to 28, the cells between the borders drawn
  // at rows 3 and 9 and columns 2 and 29.
  for (int r = 4; r < 9; ++r) {
    for (int c = 3; c < 29; ++c) {
      ASSERT_EQ(s.cells[r][c].ch, before.cells[r][c].ch);
      ASSERT_EQ(s.cells[r][c].attr, before.cells[r][c].attr);
    }
  }
  EXPECT_EQ(s.row, before.row);
  EXPECT_EQ(s.col, before.col);
  EXPECT_EQ(s.attr, 0x1E);
}

// ---- Whole-screen save and restore ----

TEST_F(KitScreen, NestedSavesInTwoBuffersRestoreTheirOwnScreens) {
  std::vector<unsigned char> outer(OD_SCREEN_BUFFER_SIZE), inner(OD_SCREEN_BUFFER_SIZE);
  paint(ansi_art());
  const ShadowScreen art = kit_shadow();
  ASSERT_TRUE(od_save_screen(outer.data()));

  od_clr_scr();
  od_printf("`bright yellow on blue`A second screen\r\n`flashing red`with a warning");
  od_set_cursor(25, 80);
  od_putch('!');  // last cell: the cursor waits in column 80
  expect_terminal_agrees();
  const ShadowScreen second = kit_shadow();
  ASSERT_TRUE(od_save_screen(inner.data()));

  od_clr_scr();
  paint("third");
  ASSERT_TRUE(od_restore_screen(outer.data()));
  expect_terminal_agrees();
  EXPECT_EQ(screen_difference(art, kit_shadow()), "");

  ASSERT_TRUE(od_restore_screen(inner.data()));
  expect_terminal_agrees();
  EXPECT_EQ(screen_difference(second, kit_shadow()), "");
  // A pending wrap in the bottom row is not rebuilt: that would mean writing
  // the bottom-right cell, which scrolls terminals that wrap at once.
  EXPECT_FALSE(kit_shadow().wrap_pending);

  ASSERT_TRUE(od_restore_screen(outer.data()));
  expect_terminal_agrees();
  EXPECT_EQ(screen_difference(art, kit_shadow()), "");
}

TEST_F(KitScreen, SaveBufferLayout) {
  paint("\x1b[0;1;31;44mAB\x1b[25;80H\x1b[0;5;32mZ\x1b[3;7H\x1b[0;36m");
  // 0xEE marks every byte that save does not write.
  std::vector<unsigned char> buf(OD_SCREEN_BUFFER_SIZE, 0xEE);
  ASSERT_TRUE(od_save_screen(buf.data()));
  EXPECT_EQ(buf[0], 'A');
  // The buffer holds a character and an attribute for each cell, row by row. Bold red on blue is
  // foreground 4 plus bright 8 with background 1 shifted left by 4, which gives 0x1C.
  EXPECT_EQ(buf[1], 0x1C);
  EXPECT_EQ(buf[2], 'B');
  // Cell 25,80 is at (24 * 80 + 79) * 2 = 3998; blinking green gives 0x80 | 2 = 0x82.
  EXPECT_EQ(buf[3998], 'Z');
  EXPECT_EQ(buf[3999], 0x82);
  // The third cell was never written, so it holds a blank in 0x07.
  EXPECT_EQ(buf[4], ' ');
  EXPECT_EQ(buf[5], 0x07);
  EXPECT_EQ(buf[4000], 7);  // column, 1-based
  EXPECT_EQ(buf[4001], 3);  // row
  // After the 4000 cell bytes and the cursor comes the current attribute, plain cyan on black,
  // which is 0x03.
  EXPECT_EQ(buf[4002], 0x03);
}

TEST_F(KitScreen, RestoreSwitchesColourOnlyWhereItChanges) {
  paint("\x1b[0;1;33;44m\x1b[2J\x1b[H");
  paint("\x1b[5;10H\x1b[0;31;40mred\x1b[0;1;33;44m");
  std::vector<unsigned char> buf(OD_SCREEN_BUFFER_SIZE);
  ASSERT_TRUE(od_save_screen(buf.data()));
  paint("\x1b[0;1;33;44m\x1b[2J\x1b[H");
  sent();
  ASSERT_TRUE(od_restore_screen(buf.data()));
  std::string bytes = sent();
  // Cleared in the blanks' own colours, then into red and back out again:
  // two switches for the whole screen, and only the row with text painted.
  EXPECT_EQ(count_of(bytes, "m"), 2u) << bytes;
  EXPECT_EQ(count_of(bytes, "H"), 3u) << bytes;  // the clear's home, the row, the cursor
  // Together with the counts above, this shows the restore does not repaint the blank rows one by
  // one.
  EXPECT_LT(bytes.size(), 60u) << bytes;
}

TEST_F(KitScreen, RestoreRefusesABufferThatWasNeverSaved) {
  std::vector<unsigned char> zero(OD_SCREEN_BUFFER_SIZE, 0);
  // A zeroed buffer, which save never produced, and null buffers are refused without sending a
  // byte.
  EXPECT_FALSE(od_restore_screen(zero.data()));
  EXPECT_FALSE(od_restore_screen(nullptr));
  EXPECT_FALSE(od_save_screen(nullptr));
  EXPECT_EQ(sent(), "");
}

TEST_F(KitScreen, PlainCallersGetTheTextBackWithoutColours) {
  od_control.user_ansi = false;
  // With no ANSI the restore can send text only: the trailing blanks on row 1 are left out and a
  // form feed clears the screen first.
  od_printf("`bright red`First line   \r\n\r\n  third\r\n");
  std::vector<unsigned char> buf(OD_SCREEN_BUFFER_SIZE);
  ASSERT_TRUE(od_save_screen(buf.data()));
  od_clr_scr();
  od_printf("something else");
  sent();
  ASSERT_TRUE(od_restore_screen(buf.data()));
  // The cursor was left at the start of row 4: the line end that took it
  // there is sent again.
  EXPECT_EQ(sent(), "\fFirst line\r\n\r\n  third\r\n");
  // The shadow keeps the bright red attribute 0x0C even though no colour was sent.
  EXPECT_EQ(kit_shadow().attr, 0x0C);
}

// ---- Screen control ----

TEST_F(KitScreen, ScreenControlBytes) {
  // Each case starts from a fresh shadow with the cursor at row 1, column 77 and the earlier
  // output dropped, so only the action's bytes are compared.
  struct Case {
    bool ansi;
    void (*action)();
    const char* bytes;
  };
  const Case cases[] = {
      {true, [] { od_clr_scr(); }, "\x1b[2J\x1b[H"},
      {false, [] { od_clr_scr(); }, "\f"},
      {true, [] { od_clr_line(); }, "\x1b[K"},
      {false, [] { od_clr_line(); }, "   \b\b\b"},  // from column 77 up to 79
      {true, [] { od_set_cursor(5, 12); }, "\x1b[5;12H"},
      {true, [] { od_set_cursor(99, 0); }, "\x1b[25;1H"},
      {false, [] { od_set_cursor(5, 12); }, ""},
      {true, [] { od_set_color(L_YELLOW, D_BLUE); }, "\x1b[0;1;33;44m"},
      {true, [] { od_set_attrib(0x8C); }, "\x1b[0;1;5;31;40m"},
      {true, [] { od_set_attrib(-1); }, ""},
      {false, [] { od_set_color(L_YELLOW, D_BLUE); }, ""},
      {true, [] { od_disp_emu("\x1b[2;3Hx", true); }, "\x1b[2;3Hx"},
      {true, [] { od_disp_emu("local only", false); }, ""},
  };
  for (const Case& c : cases) {
    od_control.user_ansi = c.ansi;
    shadow_reset(kit_shadow());
    kit_send("\x1b[1;77H", 7);
    sent();
    c.action();
    // The pointer difference gives the index of the failing case.
    EXPECT_EQ(sent(), c.bytes) << "case " << (&c - cases);
  }
  od_control.user_ansi = false;
  shadow_reset(kit_shadow());
  od_set_color(L_YELLOW, D_BLUE);
  EXPECT_EQ(kit_shadow().attr, 0x1E);  // the shadow follows a plain caller too
}

TEST_F(KitScreen, ClearScreenUsesTheCurrentColour) {
  paint(ansi_art());
  // White on blue is 0x1F; the clear fills every cell, the bottom-right one included, in that
  // colour and leaves the cursor at home.
  od_set_color(L_WHITE, D_BLUE);
  od_clr_scr();
  expect_terminal_agrees();
  EXPECT_EQ(kit_shadow().cells[24][79].ch, ' ');
  EXPECT_EQ(kit_shadow().cells[24][79].attr, 0x1F);
  EXPECT_EQ(kit_shadow().row, 0);
  EXPECT_EQ(kit_shadow().col, 0);
}

// ---- Screen files ----

class KitSendFile : public KitScreen {
 protected:
  // Writes a screen file; returns its path.
  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = dir_.file(name);
    WriteWholeFile(path, bytes);
    return path;
  }
  TempDir dir_;
};

// ANSI and RIP files, in upper or lower case, go out unchanged. ASC and TXT files turn bare LF
// into CR LF without doubling an existing CR LF, drop ESC bytes and print % literally. In every
// form Ctrl-Z (0x1A) ends the file and nothing after it is sent; an empty file sends nothing.
TEST_F(KitSendFile, EachFormReachesTheCallerItsOwnWay) {
  struct Case {
    const char* name;
    std::string content;
    std::string wire;
    const char* row1;  // the shadow's first row afterwards (first 12 cells)
  };
  const Case cases[] = {
      {"SCREEN.ANS", "\x1b[1;31mRed\x1b[5;1Hx", "\x1b[1;31mRed\x1b[5;1Hx", "Red         "},
      {"screen.ans", "A\nB", "A\nB", "A           "},
      {"SCREEN.RIP", "!|1K|w0000\r\n", "!|1K|w0000\r\n", "            "},
      {"SCREEN.ASC", "one\ntwo\r\nthree", "one\r\ntwo\r\nthree", "one         "},
      {"SCREEN.ASC", "%s%n%d\n", "%s%n%d\r\n", "%s%n%d      "},
      {"SCREEN.ASC", "no \x1b[2Jcolours", "no [2Jcolours", "no [2Jcolour"},
      {"SCREEN.TXT", "\n\n", "\r\n\r\n", "            "},
      {"SCREEN.ASC", std::string("end\x1aSAUCE00 record"), "end", "end         "},
      {"SCREEN.ANS", std::string("\x1b[32mart\x1a\x1b[2J"), "\x1b[32mart", "art         "},
      {"SCREEN.ASC", "", "", "            "},
  };
  for (const Case& c : cases) {
    shadow_reset(kit_shadow());
    sent();
    // Several cases share a file name, so each writes its file again before sending it.
    ASSERT_TRUE(od_send_file(file(c.name, c.content).c_str())) << c.name;
    EXPECT_EQ(sent(), c.wire) << c.name << ": " << c.content;
    EXPECT_EQ(ShadowText(kit_shadow(), 0, 0, 12), c.row1) << c.name << ": " << c.content;
  }
}

TEST_F(KitSendFile, LongFilesArriveWhole) {
  std::string art;
  // 3000 lines, each with a colour change: everything must arrive byte for byte, and after the
  // scrolling and the final CR LF the last line sits on 0-based row 23.
  for (int i = 0; i < 3000; ++i) art += "\x1b[0;" + std::to_string(31 + i % 7) + "mline " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(od_send_file(file("BIG.ANS", art).c_str()));
  EXPECT_EQ(sent(), art);
  EXPECT_EQ(ShadowText(kit_shadow(), 23, 0, 9), "line 2999");
}

TEST_F(KitSendFile, AKeyStopsAtTheNextLineEndAndIsConsumed) {
  std::string path = file("STOP.ASC", "first line\nsecond line\nthird line\n");
  // The key is waiting before the send starts, so output stops at the first line end; the key is
  // then consumed, so od_get_key(false) finds nothing.
  press("x");
  ASSERT_TRUE(od_send_file(path.c_str()));
  EXPECT_EQ(sent(), "first line\r\n");
  EXPECT_EQ(od_get_key(false), 0);
}

TEST_F(KitSendFile, AMissingFileIsReported) {
  od_control.od_error = ERR_NONE;
  EXPECT_FALSE(od_send_file(dir_.file("NOPE.ANS").c_str()));
  EXPECT_EQ(od_control.od_error, ERR_FILEOPEN);
  od_control.od_error = ERR_NONE;
  // A directory opens as a path but is not a file, and it is reported with the same error as a
  // missing file.
  EXPECT_FALSE(od_send_file(dir_.path().c_str()));  // a directory is no screen file
  EXPECT_EQ(od_control.od_error, ERR_FILEOPEN);
  EXPECT_EQ(sent(), "");
}

}  // namespace
