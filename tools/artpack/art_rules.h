// The rules a screen keeps so that no terminal wraps or scrolls it: where a
// picture would put the cursor on an 80x25 screen that wraps as soon as
// column 80 is written (the DOS way), and the faults found on the way.
#pragma once

#include <string>
#include <vector>

#include "art_lines.h"

// One broken rule: the source line (1-based), the screen row and column it
// happens at, and what is wrong.
struct ArtFault {
  int line;
  int row;
  int column;
  std::string what;
};

// Checks a screen file's bytes (up to the first Ctrl-Z) as it is shown after
// a screen clear:
//  - ANSI: a line feed after a row drawn through column 80 (a terminal that
//    wraps at once skips a row, and on row 24 scrolls), column 80 of row 25
//    written, or a line feed on row 25 (either one scrolls the screen);
//  - plain: a line wider than 79 columns, or a 25th line (the line end the
//    module adds after it would scroll the screen).
// In both forms, a control byte that a terminal acts on instead of drawing (a
// bell, a backspace, a form feed...) is a fault where it stands.  Byte 5, the
// club, and the other CP437 pictures below 32 that our screens use count as
// one column each.  RIP scripts draw in graphics and are not checked.
std::vector<ArtFault> check_screen_rules(const std::string& bytes, ScreenForm form);
