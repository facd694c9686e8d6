// A bare libvterm screen for the kit's unit tests: bytes in, cells out as
// CP437 characters and PC attributes, so it compares with the shadow screen.
#pragma once

#include <string>
#include <string_view>

#include "kit/shadow.h"

struct VTerm;

class RefTerminal {
 public:
  RefTerminal();  // 80x25, blank, cursor home
  ~RefTerminal();
  RefTerminal(const RefTerminal&) = delete;
  RefTerminal& operator=(const RefTerminal&) = delete;

  void feed(std::string_view bytes);
  ShadowCell cell(int row, int col) const;  // 0-based; an empty cell is a blank
  int row() const;                          // cursor, 0-based
  int col() const;

 private:
  VTerm* vt_;
};

// The first cell (or the cursor) where the two screens differ, described for
// a test message; empty when they agree.
std::string screen_difference(const RefTerminal& ref, const ShadowScreen& s);

// The first cell where two shadow screens differ (cursor and attribute too).
std::string screen_difference(const ShadowScreen& want, const ShadowScreen& got);
