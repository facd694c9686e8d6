// The scrambled line form shared by the screen archives and the help file, and
// the line reader that skips blank runs between stored lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Byte offset of the scrambling scheme: a stored byte is the text byte plus
// this offset (modulo 256).
extern const unsigned char ARCHIVE_SCRAMBLE_OFFSET;

// Longest stored line (line end not counted) the reader returns whole; the
// rest of a longer line is skipped.
constexpr size_t ARCHIVE_MAX_LINE = 4096;

// The readers stop at this byte of a file (our archives are a few hundred
// kilobytes), and at a line that runs on longer than ARCHIVE_LINE_BUDGET
// bytes (white space after it included): what follows is no archive.
constexpr long ARCHIVE_MAX_BYTES = 16L << 20;
constexpr long ARCHIVE_LINE_BUDGET = 64L << 10;

// Restores a stored line (without its line end) in place: every byte shifted
// back by the offset, bytes 0/1 and 2/3 exchanged (where both exist), the line
// reversed, and one trailing blank dropped.
void archive_restore(std::string& line);

// Scrambles a text line into its stored form (the inverse of archive_restore).
// A text ending in a blank gets one more blank, and an empty text is stored
// as a single blank, so both survive the restore.  Returns false, with the
// reason in `why` when given, when the line cannot be stored so that it
// restores exactly: a stored byte the reader cannot carry (NUL, LF, CR,
// Ctrl-Z), a stored line that begins with white space or with the section
// mark "@#", a NUL in the text, or a stored line longer than ARCHIVE_MAX_LINE.
bool archive_scramble(const std::string& text, std::string& stored,
                      std::string* why = nullptr);

// Installs the test the line reader asks before each line (the module's:
// has the caller hung up?); nullptr for none.
void archive_set_stop(bool (*stop)());

// Reads the next stored line: the characters up to a line feed (a CR just
// before it is dropped); then the line feed and all white space after it are
// skipped.  A Ctrl-Z ends the file.  False at end of file, and also for an
// empty line, which only a file's very first line can be: such a file yields
// nothing.  Lines longer than ARCHIVE_MAX_LINE are cut there.  Past
// ARCHIVE_MAX_BYTES, past a line over ARCHIVE_LINE_BUDGET, and once the
// installed stop test says so (archive_set_stop), the file counts as ended.
bool archive_read_line(FILE* f, std::string& line);

// True when a stored line starts a section (or holds a help keyword).
inline bool archive_is_mark(const std::string& line) {
  return line.size() >= 2 && line[0] == '@' && line[1] == '#';
}

// Reads on to the next section line and gives its name (or help keyword)
// restored; false at end of file.
bool archive_next_mark(FILE* f, std::string& name);
