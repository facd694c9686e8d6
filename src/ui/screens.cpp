// Named screens: the file-then-archive lookup in the caller's best form, the
// archive section display, the screen clear and the art held in the program.
#include "ui/screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/state.h"
#include "kit/od.h"
#include "ui/archive_format.h"
#include "ui/archive_open.h"
#include "ui/menus.h"
#include "ui/state.h"

namespace {

bool same_name(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

const char* form_suffix(int form) {
  switch (form) {
    case FORM_RIP: return "RIP";
    case FORM_ANSI: return "ANS";
    case FORM_PLAIN: return "ASC";
    default: return nullptr;
  }
}

// A separate screen file doorpath + name + extension, through the kit.
bool send_screen_file(const char* name, const char* extension) {
  char path[300];
  int n = std::snprintf(path, sizeof path, "%s%s.%s", doorpath, name, extension);
  if (n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
  return od_send_file(path);
}

// Sends one restored art line.  Escape sequences and CP437 glyphs are the art
// itself; a NUL would cut the line short and never reaches the caller, and
// the plain form carries no terminal commands, so its ESC bytes are dropped.
void send_art_line(std::string& line, int form) {
  auto unwanted = [form](char c) { return c == '\0' || (form == FORM_PLAIN && c == '\x1b'); };
  line.erase(std::remove_if(line.begin(), line.end(), unwanted), line.end());
  od_disp_emu(line.c_str(), true);
}

}  // namespace

int SendArchive(const char* name, int form) {
  const char* suffix = form_suffix(form);
  if (suffix == nullptr || name == nullptr) return 0;
  char path[300];
  int n = std::snprintf(path, sizeof path, "%s%.4s%s.ART", doorpath, executable, suffix);
  if (n < 0 || static_cast<size_t>(n) >= sizeof path) return 0;

  SharedFile archive = open_archive(path);
  if (!archive) return 0;
  FILE* f = archive.get();

  std::string line;
  bool found = false;
  while (!found && archive_next_mark(f, line)) found = !line.empty() && same_name(line, name);
  if (!found) return 0;

  while (archive_read_line(f, line) && !archive_is_mark(line)) {
    archive_restore(line);
    send_art_line(line, form);
    if (form == FORM_PLAIN) od_disp_emu("\r\n", true);
    if (od_get_key(false) != 0) break;
  }
  return 1;
}

int16_t g_send_file(const char* name) {
  if (name == nullptr) return 0;
  bool shown = false;
  if (od_control.user_rip) {
    shown = send_screen_file(name, "RIP") || SendArchive(name, FORM_RIP) != 0;
  }
  if (!shown && od_control.user_ansi) {
    shown = send_screen_file(name, "ANS") || SendArchive(name, FORM_ANSI) != 0;
  }
  if (!shown) {
    shown = send_screen_file(name, "ASC") || SendArchive(name, FORM_PLAIN) != 0;
  }
  if (answered == 1) {
    // The caller's terminal answers Ctrl-E (the club glyph) by itself: let the
    // answers arrive, then throw them away with anything else typed.
    mswait(500);
    od_clear_keybuffer();
  }
  return shown ? 1 : 0;
}

void g_clr_scr() {
  od_clr_scr();
  if (od_control.user_rip) {
    g_send_file("KWO_KEYS");
    od_printf("``\n\r\n\r");
  }
}

void DisplayImbedded(const char* plain, const char* ansi, const char* third, const char* fourth) {
  if (fourth != nullptr && od_control.user_rip) {
    od_disp(fourth, static_cast<int>(std::strlen(fourth)), false);
    const char* local = third != nullptr ? third : (ansi != nullptr ? ansi : plain);
    if (local != nullptr) od_disp_emu(local, false);
    return;
  }
  const char* text = nullptr;
  if (third != nullptr && od_control.user_avatar) {
    text = third;
  } else if (ansi != nullptr && od_control.user_ansi) {
    text = ansi;
  } else {
    text = plain;
  }
  if (text != nullptr) od_disp_emu(text, true);
}

const char* const POWER_BAR_ANSI =
    "\x1b[0m\x1b[1;31m\xFE\xFE"
    "\x1b[0m\x1b[1;33m\xFE\xFE\xFE"
    "\x1b[0m\x1b[1;32m\xFE\xFE\xFE\xFE\xFE\xFE"
    "\x1b[0m\r\n";

void DrawRule() {
  const bool boxes = od_control.user_ansi || od_control.user_avatar;
  od_repeat(boxes ? static_cast<char>(0xC4) : '-', 79);
}
