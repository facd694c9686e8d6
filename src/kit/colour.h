// Backquoted colour names in text: the description parser ("bright red on
// blue") and the streaming writer that turns descriptions into attributes.
#pragma once

#include <cstddef>

// Parses a colour description (the words between two backquotes, any case).
// Returns false, leaving *attr alone, when no word was known.  The result
// replaces the whole attribute: no background named = black, no "bright" =
// dark (except for yellow), no "flashing" = steady.
bool parse_colour(const char* desc, size_t n, unsigned char* attr);

// The text as a plain caller sees it: colour names taken out the way the
// writer reads them ("``" one backquote, an open backquote shown as it is),
// control bytes dropped.  Fills `out` (`cap` bytes, terminated, cut to fit).
void colour_plain_text(const char* text, char* out, size_t cap);

// Sends text to the caller, switching colours at backquoted descriptions.
// "``" gives one backquote; a backquote left open at finish() is printed as
// it is.  Holds a bounded buffer, sent in chunks; no heap use.
class ColourWriter {
 public:
  // Adds text.  With `drop_controls`, bytes 0x00-0x1F and 0x7F are left out.
  void put(const char* text, size_t n, bool drop_controls);
  // Adds one printf argument with a parser state of its own: the format's
  // state is kept aside and comes back after it, so an argument can neither
  // close nor leave open a colour name of the format, while colour names
  // inside the argument still take effect.  Control bytes are left out.
  // `width` pads (`left`: after the text) and `precision` (-1: none) cuts,
  // both counting the columns shown, not the bytes.
  void put_argument(const char* text, size_t n, long long width, bool left, long long precision);
  // Sends what is pending (an open description prints literally).
  void finish();

 private:
  void emit(char c);
  void send_pending();
  void end_description();
  friend void colour_plain_text(const char* text, char* out, size_t cap);

  static constexpr size_t kOutSize = 512;
  static constexpr size_t kDescSize = 80;
  char out_[kOutSize];
  size_t out_len_ = 0;
  char desc_[kDescSize];
  size_t desc_len_ = 0;
  bool in_desc_ = false;
};
