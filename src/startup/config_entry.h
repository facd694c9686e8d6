// Line entry for the configuration program: a field that scrolls inside its
// message box, keeps the old value on an empty Enter, and checks numbers.
#pragma once

#include <cstddef>

// What a field takes.
enum class EntryChars {
  kDigits,  // 0-9
  kPath,    // printable ASCII: a directory name as the system sees it
  kText,    // printable CP437 (typed UTF-8 letters arrive translated by the kit)
};

// Reads a line of at most `max_len` characters.  With ANSI the field starts at
// `row`, `col` and shows at most `width` characters (the end of a longer
// text), so typing never runs over the box; without ANSI it echoes where the
// cursor is.  Backspace and DEL erase; an escape sequence (a cursor key) is
// dropped whole.  Returns true and the text in `buffer` (max_len + 1 bytes)
// when something was typed; false, `buffer` untouched, on Enter alone.
bool BoxEntry(char* buffer, int max_len, int row, int col, int width, EntryChars chars);

// Reads a number into `field` (`field_size` bytes, digits as text) the same
// way, with room for the digits of `max`.  The range and the kept value are
// shown on `hint_row` first.  A number outside `min`..`max` is refused with a
// message on `hint_row` and a wait for a key; the field keeps its value.
// Returns true when the field changed.
bool NumberEntry(char* field, size_t field_size, long min, long max, int row, int col,
                 int hint_row);

// Prints `text` (program text with colour names, then `detail` as outside
// text cut to fit) on `row` inside the message box, after blanking the row.
void BoxLine(int row, const char* text, const char* detail = "");
