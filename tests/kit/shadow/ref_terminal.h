// A bare libvterm screen for the kit's unit tests: bytes in, cells out as
// CP437 characters and PC attributes, so it compares with the shadow screen.
#pragma once

#include <string>
#include <string_view>

#include <memory>

#include "common/vterm_feed.h"
#include "kit/shadow.h"

struct VTerm;

class RefTerminal {
 public:
  RefTerminal();  // 80x25, blank, cursor home
  ~RefTerminal();
  RefTerminal(const RefTerminal&) = delete;
  RefTerminal& operator=(const RefTerminal&) = delete;

  // CP437 bytes, as a PC terminal would take them.
  void feed(std::string_view bytes);
  // Bytes already in UTF-8 (what the kit sends to a UTF-8 console).
  void feed_utf8(std::string_view bytes);
  // Sequences refused as unsafe for libvterm (see VtermFeed).
  const std::string& refused() const { return front_->refused(); }
  ShadowCell cell(int row, int col) const;  // 0-based; an empty cell is a blank
  int row() const;                          // cursor, 0-based
  int col() const;

 private:
  VTerm* vt_;
  std::unique_ptr<VtermFeed> front_;
};

// The first cell (or the cursor) where the two screens differ, described for
// a test message; empty when they agree.
std::string screen_difference(const RefTerminal& ref, const ShadowScreen& s);

// The first cell where two shadow screens differ (cursor and attribute too).
std::string screen_difference(const ShadowScreen& want, const ShadowScreen& got);
