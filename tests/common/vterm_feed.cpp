// The BBS-terminal front of libvterm: form feed, the shared cursor slot and
// the guard against parameter lists libvterm cannot take.
#include "common/vterm_feed.h"

#include <vterm.h>

namespace {

constexpr int kMostParams = 16;  // libvterm 0.1.4 keeps 16 and overruns after

// Length of the escape sequence at the start of `s` (which begins with ESC),
// 0 when it is not complete yet.  CAN and SUB end a sequence unfinished.
size_t sequence_length(std::string_view s) {
  if (s.size() < 2) return 0;
  if (s[1] != '[') {
    size_t i = 1;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;  // intermediates
    return i < s.size() ? i + 1 : 0;
  }
  for (size_t i = 2; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c >= 0x40 && c <= 0x7E) || c == 0x18 || c == 0x1A || c == 0x1B)
      return c == 0x1B ? i : i + 1;
  }
  return 0;
}

}  // namespace

void VtermFeed::write(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermFeed::save_cursor() {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  saved_row_ = pos.row;
  saved_col_ = pos.col;
}

void VtermFeed::restore_cursor() {
  std::string cup = "\x1b[" + std::to_string(saved_row_ + 1) + ";" + std::to_string(saved_col_ + 1) + "H";
  write(cup);
}

void VtermFeed::feed(std::string_view bytes) {
  std::string data = held_ + std::string(bytes);
  held_.clear();
  std::string_view d(data);
  size_t start = 0, i = 0;
  while (i < d.size()) {
    const char c = d[i];
    if (c == '\f') {
      write(d.substr(start, i - start));
      write("\x1b[2J\x1b[H");
      start = ++i;
      continue;
    }
    if (c != '\x1b') {
      ++i;
      continue;
    }
    write(d.substr(start, i - start));
    const size_t len = sequence_length(d.substr(i));
    if (len == 0) {
      held_ = std::string(d.substr(i));
      return;
    }
    const std::string_view seq = d.substr(i, len);
    i += len;
    start = i;
    if (seq == "\x1b[s") {
      save_cursor();
    } else if (seq == "\x1b[u") {
      restore_cursor();
    } else if (seq == "\x1b" "7") {
      save_cursor();
      write(seq);  // libvterm keeps the pen
    } else if (seq == "\x1b" "8") {
      write(seq);
      restore_cursor();
    } else if (seq == "\x1b" "c") {
      saved_row_ = saved_col_ = 0;  // a full reset forgets the saved cursor
      write(seq);
    } else if (seq[1] == '[') {
      int params = 1;
      for (char p : seq)
        if (p == ';' || p == ':') ++params;
      if (params > kMostParams) {
        refused_ += "CSI with " + std::to_string(params) + " parameters, final '" + seq.back() +
                    "'\n";
        continue;
      }
      write(seq);
    } else {
      write(seq);
    }
  }
  write(d.substr(start));
}
