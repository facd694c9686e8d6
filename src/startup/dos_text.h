// The lines of a text file the DOS programs of a board write: LF or CR LF line
// ends, and a Ctrl-Z that ends the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The lines of `text` (without their line ends), at most `max` of them.  Text
// after a Ctrl-Z is not read; a final line end starts no further line.
std::vector<std::string_view> DosTextLines(std::string_view text, size_t max = SIZE_MAX);

// True when `a` and `b` are the same text but for the case of ASCII letters:
// how keywords and entries of these files are compared.
bool EqualsNoCase(std::string_view a, std::string_view b);
