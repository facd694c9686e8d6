// Bytes that od_restore_screen sends for a blank, a half-full and a full
// screen, beside the bytes a minimal repaint of the same screen needs (a
// clear, then per row one cursor move and the cells from the first to the
// last shown one, with the shortest colour change wherever the colour
// changes).  An ANSI caller; the output goes into a pipe and is counted.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"

namespace {

int g_out[2];

size_t drain() {
  kit_flush();
  size_t total = 0;
  char buf[65536];
  ssize_t n;
  while ((n = read(g_out[0], buf, sizeof buf)) > 0) total += static_cast<size_t>(n);
  return total;
}

bool blank(const ShadowCell& c) { return c.ch == ' ' || c.ch == 0; }

// The minimal repaint of the shadow's screen, in bytes.
size_t minimal_repaint(const ShadowScreen& s) {
  size_t bytes = 4;  // ESC[2J
  int attr = 0x07;
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    int first = -1, last = -1;
    for (int c = 0; c < SHADOW_COLS; ++c) {
      if (blank(s.cells[r][c]) && (s.cells[r][c].attr & 0x70) == 0) continue;
      if (first < 0) first = c;
      last = c;
    }
    if (first < 0) continue;
    bytes += std::to_string(r + 1).size() + std::to_string(first + 1).size() + 4;  // ESC[r;cH
    for (int c = first; c <= last; ++c) {
      if (s.cells[r][c].attr != attr) {
        bytes += 5;  // ESC[3xm: one change
        attr = s.cells[r][c].attr;
      }
      ++bytes;
    }
  }
  return bytes;
}

void paint(const std::string& bytes) {
  kit_send(bytes.data(), bytes.size());
  drain();
}

std::string half_screen() {
  std::string s = "\x1b[0m\x1b[2J\x1b[H";
  for (int r = 1; r <= 12; ++r) {
    s += "\x1b[" + std::to_string(r) + ";1H\x1b[0;" + std::to_string(31 + r % 7) + "m";
    s += "Row " + std::to_string(r) + " of the picture, with some words on it and";
    s += "\x1b[1;37;44m a box \x1b[0m";
  }
  return s;
}

std::string full_screen() {
  static const char* kSgr[] = {"\x1b[0;1;31;44m", "\x1b[0;32m", "\x1b[0;5;1;33;41m",
                               "\x1b[0;36;47m", "\x1b[0;1;37;45m", "\x1b[0;30;46m"};
  static const char kGlyphs[] = "\xB0\xB1\xB2\xDB\xDC\xDF\xC4\xCD\xBA\xC9 abcXYZ#%";
  std::string s = "\x1b[0m\x1b[2J\x1b[H";
  for (int i = 0; i < SHADOW_ROWS * SHADOW_COLS - 1; ++i) {
    if (i % 7 == 0) s += kSgr[(i / 7) % 6];
    s += kGlyphs[(i * 5 + i / 80) % (sizeof(kGlyphs) - 1)];
  }
  return s + "\x1b[12;34H";
}

}  // namespace

int main() {
  if (pipe(g_out) != 0) return 1;
  fcntl(g_out[0], F_SETFL, O_NONBLOCK);
  fcntl(g_out[1], F_SETPIPE_SZ, 1 << 20);
  int keys = open("/dev/null", O_RDONLY);
  od_control.user_ansi = true;
  od_control.baud = 38400;
  od_control.od_charset = OdCharset::Cp437;
  wire_use_fds(keys, g_out[1]);
  shadow_reset(kit_shadow());

  const struct {
    const char* name;
    std::string art;
  } screens[] = {
      {"blank", "\x1b[0m\x1b[2J\x1b[H"},
      {"half-full", half_screen()},
      {"full", full_screen()},
  };
  printf("od_restore_screen, ANSI caller: bytes sent vs a minimal repaint\n");
  printf("%-10s %10s %16s %8s\n", "screen", "restore", "minimal repaint", "ratio");
  std::vector<unsigned char> buf(OD_SCREEN_BUFFER_SIZE);
  for (const auto& s : screens) {
    paint(s.art);
    od_save_screen(buf.data());
    const size_t minimal = minimal_repaint(kit_shadow());
    paint("\x1b[0;1;37;41m\x1b[2J\x1b[H something else over it");
    od_restore_screen(buf.data());
    const size_t restore = drain();
    printf("%-10s %10zu %16zu %8.2f\n", s.name, restore, minimal,
           static_cast<double>(restore) / static_cast<double>(minimal));
  }
  return 0;
}
