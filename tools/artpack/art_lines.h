// How the readable sources become archive lines and back: screen files split
// into lines per display form, and the help source's keyword/answer format.
#pragma once

#include <string>
#include <vector>

enum class ScreenForm { Rip, Ansi, Plain };

// One text line of a source file with its 1-based line number.
struct SourceLine {
  int number;
  std::string text;
};

// Splits a screen file's bytes into the text lines its archive section holds.
// The file ends at the first Ctrl-Z (a metadata record may follow it).  ANSI
// and RIP lines keep their line end inside the text, as CR LF (a bare LF
// becomes CR LF), because those forms are sent without an added line end;
// plain lines lose theirs, since the plain form sends CR LF after each line.
std::vector<SourceLine> split_screen(const std::string& bytes, ScreenForm form);

// Joins a section's restored lines back into a screen file.
std::string join_screen(const std::vector<std::string>& lines, ScreenForm form);

// One answer of the help file and the keywords that lead to it.
struct HelpEntry {
  std::vector<SourceLine> keywords;
  std::vector<SourceLine> answer;
};

// Parses the help source:
//   # comment                 (ignored)
//   @ KEYWORD                 (one keyword; consecutive ones share the answer)
//   any other line            (an answer line, colour names allowed)
//   \text                     (answer line "text": for lines starting with
//                              @, # or \, and "\" alone for a kept empty line)
// Empty lines at the start or end of an answer are dropped; inside it they
// stay.
// Returns false with `error` ("N: reason", N the line) on a malformed source.
bool parse_help(const std::string& bytes, std::vector<HelpEntry>& entries, std::string& error);

// Writes entries back in the help source format.
std::string format_help(const std::vector<HelpEntry>& entries);

// Extension of a screen file for a form ("RIP", "ANS", "ASC").
const char* form_extension(ScreenForm form);
