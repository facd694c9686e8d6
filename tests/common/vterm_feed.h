// Feeds a caller's byte stream to libvterm the way a BBS terminal takes it:
// a form feed clears the screen, CSI s/u and ESC 7/8 share one cursor slot,
// and a sequence libvterm cannot take safely is refused instead of fed.
#pragma once

#include <string>
#include <string_view>

struct VTerm;

class VtermFeed {
 public:
  explicit VtermFeed(VTerm* vt) : vt_(vt) {}

  // Feeds bytes (ASCII controls and sequences, UTF-8 text).  A sequence cut
  // off at the end is held for the next call.
  void feed(std::string_view bytes);

  // The sequences refused so far (libvterm 0.1.4 crashes on a CSI with 17 or
  // more parameters), described one a line; empty when none.
  const std::string& refused() const { return refused_; }

 private:
  void write(std::string_view bytes);
  void save_cursor();
  void restore_cursor();

  VTerm* vt_;
  std::string held_;
  std::string refused_;
  int saved_row_ = 0, saved_col_ = 0;
};
