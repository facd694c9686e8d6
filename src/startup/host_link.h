// The host game's link file INFO.n and node file NODEn.DAT: parsing, what they
// tell the kit, the write-back at exit, and yolminfo, which reads them at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/od.h"
#include "host/state.h"
#include "startup/state.h"

// The fourteen lines of the link file as read.
struct LinkFile {
  bool account_ok;         // line 1 is a plain decimal number 0..32767
  int16_t account;         // line 1
  int display_mode;        // line 2; 3 or more means ANSI
  bool rip;                // line 3 "RIP YES" (any case)
  bool fairy;              // line 4 "FAIRY YES" (any case)
  int minutes;             // line 5
  char handle[36];         // line 6
  char first_name[26];     // line 7
  char last_name[26];      // line 8, may be empty
  char port;               // line 9, first character ('\0' when empty)
  int32_t speed1;          // line 10
  int32_t speed2;          // line 11
  char status_word[81];    // line 13, kept for write-back
  bool clean_mode;         // line 14 "CLEAN MODE ON" (any case)
};

// Parses the text of a link file.  Lines end in LF or CR LF; a Ctrl-Z ends the
// text; missing lines count as empty; texts longer than their field are cut to
// it.  Numbers are read like atol (leading blanks, sign, digits).
void ParseLinkFile(const char* text, size_t size, LinkFile* out);

// What the link file tells the kit.
struct LinkEffects {
  bool ansi;
  bool rip;
  long baud;               // 0 = local
  int port;                // 0-based serial port number
  char user_name[36];      // first name, blank, last name (first alone when no last)
};

// Derives the kit's caller settings from a parsed link file.  RIP turns ANSI
// on too; a local port ("0") has speed 0 whatever lines 10 and 11 say.
LinkEffects LinkFileEffects(const LinkFile& link, bool majorbbs);

// Reads the serial settings from the text of a node file: the fourth line's
// first word must start with "PORT" (any case); the rest of that line is a
// hexadecimal address and an IRQ character.  False when there is no such line.
bool ParseNodeFile(const char* text, size_t size, unsigned* address, char* irq);

// The link file to write back, each line ending in CR LF.
std::string FormatLinkFile(const YolmLink& link, bool rip, bool ansi, int minutes,
                           const char* handle, bool fossil);

// Reads INFO.<node> and NODE<node>.DAT from the kit's door-information
// directory, loads `player` from the host player file, removes the node's
// stale exchange files (host form) and writes the node's presence file.  A
// failure prints a message on standard output and ends the program with exit
// code 1; one in the link files or the record comes before anything is
// written or removed.  Sets read_yolm.
void yolminfo();

// Writes the link file back for the host game (exit sequence).  On failure the
// caller and the log are told and the program ends with exit code 1.
void WriteYolmInfo();
