// Named screens: separate screen files and the scrambled screen archives, the
// keyword help file, the screen clear every place calls first, and art held in
// the program.
#pragma once

#include <cstdint>

constexpr int FORM_RIP = -3;
constexpr int FORM_ANSI = -4;
constexpr int FORM_PLAIN = -5;

// Shows screen `name` in the caller's best form: RIP, then ANSI, then plain,
// each as a file in doorpath and then from its archive.  Non-zero when shown.
int16_t g_send_file(const char* name);

// Shows section `name` of the archive for `form`; 1 when found and shown.
int SendArchive(const char* name, int form);

// Answers `question` (upper-cased in place) from help file `file` (relative to
// doorpath); 1 when a keyword matched.  Foul language ends the visit.
int SendHelp(char* question, const char* file);

// True when `question` (any case) holds one of the words that end a visit at
// madame Vorna's questions, as a word of its own: letters on neither side.
bool HoldsFoulWord(const char* question);

// Restores one scrambled archive line in place.
void HelpDecrypt(char* line);

// Clears the screen (and sends the RIP key bar to RIP callers).
void g_clr_scr();

// The 79-character rule under a heading, in the current colour: a box-drawing
// line for ANSI and AVATAR callers, dashes for the others.  No line end.
void DrawRule();

// Shows text held in the program: plain, ANSI, AVATAR and RIP forms, any null.
void DisplayImbedded(const char* plain, const char* ansi, const char* third, const char* fourth);

// The ANSI power bar of the cockfight tourney.
extern const char* const POWER_BAR_ANSI;
