// The scrambled line form shared by the screen archives and the help file, and
// the line reader that skips blank runs between stored lines.
#pragma once

#include <cstdio>
#include <string>

// Byte offset of the scrambling scheme.
extern const unsigned char ARCHIVE_SCRAMBLE_OFFSET;

// Restores a stored line (without its line end) in place.
void archive_restore(std::string& line);

// Scrambles a text line into its stored form.  Returns false when the line
// cannot be stored so that it restores exactly (it would begin with white space
// once stored, or carry a byte the format cannot hold).
bool archive_scramble(const std::string& text, std::string& stored);

// Reads the next stored line: characters up to a line feed, then skips the
// line feed and all white space after it.  False at end of file.  Lines are
// bounded; a CR before the LF is kept out.
bool archive_read_line(FILE* f, std::string& line);
