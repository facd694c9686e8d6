// Screen rule checks for the archive tool: a small cursor model of an 80x25
// terminal that wraps as soon as column 80 is written.
#include "art_rules.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr char CTRL_Z = 0x1A;

// Bytes below 32 that a caller's terminal draws as CP437 pictures, and that
// our screens use: hearts, diamonds, clubs, spades (3-6), the sun (15), the
// side triangles (16-17) and the up and down triangles (30-31).  Any other
// control byte but ESC, CR, LF and TAB is acted on instead of drawn (a bell
// beeps, a backspace steps back, a form feed clears), so the rest of the row
// lands off its columns.  A picture added to the art joins this list once it
// is known to be drawn.
bool drawn_picture(unsigned char c) {
  switch (c) {
    case 3: case 4: case 5: case 6: case 15: case 16: case 17: case 30: case 31:
      return true;
    default:
      return false;
  }
}

bool acted_on_control(unsigned char c) {
  return c < 0x20 && c != 0x1B && c != '\r' && c != '\n' && c != '\t' && !drawn_picture(c);
}

std::string control_fault(unsigned char c) {
  return "byte " + std::to_string(c) +
         " is a control byte the terminal acts on instead of drawing (the rest of the row "
         "shifts; draw a CP437 picture there)";
}

// The cursor of a terminal that wraps the DOS way: writing column 80 moves
// the cursor to column 1 of the next row at once.  `wrapped` says that the
// last thing that moved the cursor was such a wrap, so that a line feed now
// would skip a row there (and leave the cursor on the row below on terminals
// that wrap only at the next character).
class Cursor {
 public:
  explicit Cursor(std::vector<ArtFault>& faults) : faults_(faults) {}

  void glyph(int line) {
    if (row_ == kRows && col_ == kColumns) {
      fault(line, row_, col_, "column 80 of row 25 is written (the screen scrolls)");
    }
    if (col_ == kColumns) {
      wrapped_ = true;
      wrap_row_ = row_;
      col_ = 1;
      row_ = std::min(row_ + 1, kRows);
    } else {
      ++col_;
      wrapped_ = false;
    }
  }

  void line_feed(int line) {
    if (wrapped_) {
      fault(line, wrap_row_, kColumns,
            "the row is drawn through column 80 and then takes a line feed (the row below is "
            "skipped; place the next row with a cursor code)");
    } else if (row_ == kRows) {
      fault(line, row_, col_, "a line feed on row 25 (the screen scrolls)");
    }
    row_ = std::min(row_ + 1, kRows);
    wrapped_ = false;
  }

  void carriage_return() { col_ = 1; }  // a wrap already stands at column 1

  void move_to(int row, int col) {
    row_ = std::clamp(row, 1, kRows);
    col_ = std::clamp(col, 1, kColumns);
    wrapped_ = false;
  }
  void move_by(int rows, int cols) { move_to(row_ + rows, col_ + cols); }
  void tab() { move_to(row_, std::min(kColumns, (col_ - 1) / 8 * 8 + 9)); }
  void fault_here(int line, const std::string& what) {
    faults_.push_back({line, row_, col_, what});
  }
  void save() { saved_row_ = row_, saved_col_ = col_; }
  void restore() { move_to(saved_row_, saved_col_); }

 private:
  void fault(int line, int row, int col, const char* what) {
    faults_.push_back({line, row, col, what});
  }

  std::vector<ArtFault>& faults_;
  int row_ = 1, col_ = 1;
  int saved_row_ = 1, saved_col_ = 1;
  bool wrapped_ = false;
  int wrap_row_ = 0;
};

// The numeric parameters of a control sequence; an empty one is 0.
std::vector<int> parameters(const std::string& text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = std::min(values.back() * 10 + (c - '0'), 9999);
    }
  }
  return values;
}

int count_or_one(const std::vector<int>& p) { return p[0] == 0 ? 1 : p[0]; }

// Applies the control sequence ESC [ `params` `final` to the cursor.
void control_sequence(Cursor& cursor, const std::string& params, char final) {
  std::vector<int> p = parameters(params);
  switch (final) {
    case 'H':
    case 'f':
      cursor.move_to(p[0] == 0 ? 1 : p[0], p.size() < 2 || p[1] == 0 ? 1 : p[1]);
      break;
    case 'A': cursor.move_by(-count_or_one(p), 0); break;
    case 'B': cursor.move_by(count_or_one(p), 0); break;
    case 'C': cursor.move_by(0, count_or_one(p)); break;
    case 'D': cursor.move_by(0, -count_or_one(p)); break;
    case 'J':
      if (p[0] == 2) cursor.move_to(1, 1);  // a DOS terminal homes on a clear
      break;
    case 's': cursor.save(); break;
    case 'u': cursor.restore(); break;
    default: break;  // colours, erasing: the cursor stays
  }
}

void check_ansi(const std::string& art, std::vector<ArtFault>& faults) {
  Cursor cursor(faults);
  int line = 1;
  for (size_t i = 0; i < art.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(art[i]);
    if (acted_on_control(c)) cursor.fault_here(line, control_fault(c));
    if (c == 0x1B) {
      if (i + 1 < art.size() && art[i + 1] == '[') {
        size_t end = i + 2;
        while (end < art.size() && (art[end] < 0x40 || art[end] > 0x7E)) ++end;
        if (end >= art.size()) break;  // an unfinished sequence draws nothing
        control_sequence(cursor, art.substr(i + 2, end - i - 2), art[end]);
        i = end;
      } else {
        ++i;  // a two-byte escape
      }
      continue;
    }
    switch (c) {
      case '\n':
        cursor.line_feed(line);
        ++line;
        break;
      case '\r': cursor.carriage_return(); break;
      case '\t': cursor.tab(); break;
      // The club and the other CP437 pictures; a refused control byte counts
      // one column too, as the artist's editor draws it, so that the faults
      // after it name the cells that were drawn.
      default: cursor.glyph(line); break;
    }
  }
}

void check_plain(const std::string& art, std::vector<ArtFault>& faults) {
  int line = 0;
  size_t start = 0;
  while (start < art.size()) {
    ++line;
    size_t lf = art.find('\n', start);
    size_t end = lf == std::string::npos ? art.size() : lf;
    if (end > start && art[end - 1] == '\r' && lf != std::string::npos) --end;
    const int row = std::min(line, kRows);
    int width = 0;
    for (size_t i = start; i < end; ++i) {
      const unsigned char c = static_cast<unsigned char>(art[i]);
      if (acted_on_control(c)) {
        faults.push_back({line, row, std::min(width + 1, kColumns), control_fault(c)});
      }
      width = c == '\t' ? (width / 8 + 1) * 8 : width + 1;
    }
    if (width > kColumns - 1) {
      faults.push_back({line, row, kColumns,
                        "the line is " + std::to_string(width) +
                            " columns wide (at most 79: the module ends it with CR LF)"});
    }
    if (line == kRows) {
      faults.push_back({line, kRows, 1,
                        "a 25th line: the CR LF the module adds after it scrolls the screen"});
    }
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
}

}  // namespace

std::vector<ArtFault> check_screen_rules(const std::string& bytes, ScreenForm form) {
  std::vector<ArtFault> faults;
  const std::string art = bytes.substr(0, bytes.find(CTRL_Z));
  if (form == ScreenForm::Ansi) check_ansi(art, faults);
  if (form == ScreenForm::Plain) check_plain(art, faults);
  for ([[maybe_unused]] const ArtFault& f : faults) {
    assert(f.row >= 1 && f.row <= kRows && f.column >= 1 && f.column <= kColumns);
  }
  return faults;
}
