// Framed pop-up windows that remember and put back what they cover, and
// plain boxes, drawn in the control record's box characters.
#include <cstring>
#include <memory>
#include <new>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/repaint.h"
#include "kit/shadow.h"

namespace {

// Box characters in od_box_chars order.
enum BoxPart { kTopLeft, kTop, kTopRight, kLeft, kBottomLeft, kBottomRight, kBottom, kRight };

// Single-line CP437 frame, used when od_box_chars was left all zero.
constexpr char kSingleLine[8] = {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9', '\xC4', '\xB3'};

// One open window: the cells it covers (0-based inclusive bounds), and the
// cursor and attribute in force when it opened.
struct KitWindow {
  int left, top, right, bottom;
  ShadowCell covered[SHADOW_ROWS][SHADOW_COLS];
  int row, col;
  bool wrap_pending;
  unsigned char attr;
  KitWindow* next;  // the list of open windows, newest first
};

KitWindow* g_open_windows = nullptr;

const char* box_chars() {
  for (char c : od_control.od_box_chars) {
    if (c != 0) return od_control.od_box_chars;
  }
  return kSingleLine;
}

// 1-based inclusive coordinates to 0-based; false unless they span a frame on
// the 80x25 screen.
bool frame_bounds(int left, int top, int right, int bottom, int* l, int* t, int* r, int* b) {
  if (left < 1 || right > SHADOW_COLS || top < 1 || bottom > SHADOW_ROWS) return false;
  if (left >= right || top >= bottom) return false;
  *l = left - 1;
  *t = top - 1;
  *r = right - 1;
  *b = bottom - 1;
  return true;
}

// Sends one piece of a frame line in `attr`.
void send_in(unsigned char attr, const char* bytes, size_t n) {
  if (n == 0) return;
  kit_set_attr(attr);
  kit_send(bytes, n);
}

// Draws the frame l..r x t..b (0-based): the top line with an optional
// centred title, the sides, the bottom line; the inside is filled with
// blanks in `inside` unless `fill` is false.
void draw_frame(int l, int t, int r, int b, const char* title, unsigned char border,
                unsigned char title_col, unsigned char inside, bool fill) {
  const char* box = box_chars();
  const int inner = r - l - 1;  // cells between the corners
  char line[SHADOW_COLS];

  // Top line.  The title keeps a blank on each side when there is room and
  // is cut to the width when it is longer; control bytes are left out.
  char text[SHADOW_COLS];
  int text_len = 0;
  if (title != nullptr) {
    for (const char* p = title; *p != '\0' && text_len < SHADOW_COLS; ++p) {
      if (!kit_is_control_byte(static_cast<unsigned char>(*p))) text[text_len++] = *p;
    }
  }
  char shown[SHADOW_COLS + 2];
  int shown_len = 0;
  if (text_len > 0 && inner > 0) {
    if (text_len + 2 <= inner) {
      shown[shown_len++] = ' ';
      std::memcpy(shown + shown_len, text, static_cast<size_t>(text_len));
      shown_len += text_len;
      shown[shown_len++] = ' ';
    } else {
      shown_len = text_len < inner ? text_len : inner;
      std::memcpy(shown, text, static_cast<size_t>(shown_len));
    }
  }
  const int before = (inner - shown_len) / 2, after = inner - shown_len - before;
  repaint_goto(t, l);
  line[0] = box[kTopLeft];
  std::memset(line + 1, box[kTop], static_cast<size_t>(before));
  send_in(border, line, static_cast<size_t>(before) + 1);
  send_in(title_col, shown, static_cast<size_t>(shown_len));
  std::memset(line, box[kTop], static_cast<size_t>(after));
  line[after] = box[kTopRight];
  send_in(border, line, static_cast<size_t>(after) + 1);

  // Sides and inside.
  for (int row = t + 1; row < b; ++row) {
    repaint_goto(row, l);
    send_in(border, &box[kLeft], 1);
    if (fill) {
      std::memset(line, ' ', static_cast<size_t>(inner));
      send_in(inside, line, static_cast<size_t>(inner));
    } else if (inner > 0) {
      repaint_goto(row, r);
    }
    send_in(border, &box[kRight], 1);
  }

  // Bottom line; its corner in the screen's bottom-right cell is put there
  // without writing into that cell.
  repaint_goto(b, l);
  line[0] = box[kBottomLeft];
  std::memset(line + 1, box[kBottom], static_cast<size_t>(inner));
  line[inner + 1] = box[kBottomRight];
  const bool corner = b == SHADOW_ROWS - 1 && r == SHADOW_COLS - 1;
  send_in(border, line, static_cast<size_t>(inner) + (corner ? 1 : 2));
  if (corner)
    repaint_bottom_right(ShadowCell{static_cast<unsigned char>(box[kBottomRight]), border});
}

}  // namespace

// The cursor is left inside the window at row top+1, column left+2 (the first
// blank after the left border and one space of margin, or the last inside
// column of a narrow window), in the inside colour.  Plain callers get no
// window (nullptr) and nothing is drawn.
void* od_window_create(int left, int top, int right, int bottom, const char* title,
                       unsigned char border_col, unsigned char title_col, unsigned char inside_col,
                       int /*reserved*/) {
  int l, t, r, b;
  if (!kit_has_ansi() || !frame_bounds(left, top, right, bottom, &l, &t, &r, &b)) return nullptr;
  std::unique_ptr<KitWindow> w(new (std::nothrow) KitWindow);
  if (!w) return nullptr;

  const ShadowScreen& s = kit_shadow();
  w->left = l;
  w->top = t;
  w->right = r;
  w->bottom = b;
  for (int row = t; row <= b; ++row) {
    for (int col = l; col <= r; ++col) w->covered[row][col] = s.cells[row][col];
  }
  w->row = s.row;
  w->col = s.col;
  w->wrap_pending = s.wrap_pending;
  w->attr = s.attr;

  draw_frame(l, t, r, b, title, border_col, title_col, inside_col, true);
  int inside_col_at = l + 2 < r ? l + 2 : r - 1;
  if (inside_col_at <= l) inside_col_at = l;
  repaint_goto(t + 1 < b ? t + 1 : t, inside_col_at);
  kit_set_attr(inside_col);
  kit_flush();

  w->next = g_open_windows;
  g_open_windows = w.get();
  return w.release();
}

// Puts back the covered cells (only the window's own rectangle is repainted),
// then the cursor and attribute, and frees the window.  Windows removed newest
// first restore exactly.  Removed in another order, each window still puts back
// the cells as they were when it opened, so a window opened later over an
// older one that was removed first brings pieces of the older one back.
// A handle that is not an open window is refused.
bool od_window_remove(void* window) {
  if (window == nullptr) return false;
  KitWindow** link = &g_open_windows;
  while (*link != nullptr && *link != window) link = &(*link)->next;
  if (*link == nullptr) return false;
  std::unique_ptr<KitWindow> w(*link);
  *link = w->next;

  if (kit_has_ansi()) {
    for (int row = w->top; row <= w->bottom; ++row) {
      repaint_cells(row, w->left, &w->covered[row][w->left], w->right - w->left + 1);
    }
    repaint_cursor(w->row, w->col, w->wrap_pending, w->attr);
    kit_flush();
  }
  return true;
}

// A frame in the box characters and the current attribute; the inside is left
// as it is, and so are the cursor and attribute afterwards.  ANSI/RIP only.
bool od_draw_box(int left, int top, int right, int bottom) {
  int l, t, r, b;
  if (!kit_has_ansi() || !frame_bounds(left, top, right, bottom, &l, &t, &r, &b)) return false;
  const ShadowScreen& s = kit_shadow();
  int row = s.row, col = s.col;
  bool wrap = s.wrap_pending;
  unsigned char attr = s.attr;
  draw_frame(l, t, r, b, nullptr, attr, attr, attr, false);
  repaint_cursor(row, col, wrap, attr);
  kit_flush();
  return true;
}
