// Start-up and shutdown of a visit: command-line checks, the early reading of
// the configuration, InitYolm, the answer-back test, the exit sequence.
#pragma once

#include <cstddef>
#include <string_view>

// ---- Command line (usage.cpp, startup.cpp) ----

// Prints the usage text on standard output (not through the kit).
void command_line();

// True when `text` is a node number as the host passes it: plain decimal,
// 1 to 9999, no sign, blank or leading zero.  Stores the number in *number.
bool ParseNodeText(const char* text, int* number);

// Stores directory `value` in `out` (`cap` bytes) as a path prefix: every '\'
// becomes '/', and a '/' is appended when the text does not end in one (an
// empty value stays empty).  False, `out` untouched, when it does not fit.
bool MakeDirPrefix(const char* value, char* out, size_t cap);

// The real directory of the running binary with a trailing '/', in `out`.
// False when it cannot be found or does not fit `cap` bytes; `length` (when
// given) receives its length in characters once it is found, fitting or not.
bool ExecutableDir(char* out, size_t cap, size_t* length = nullptr);

// A number as atol reads it from the start of `text`: leading blanks, a sign
// and digits; none gives 0.  Digits past ten are not taken in.
long long LeadingNumber(std::string_view text);

// ---- Configuration keywords (config_keywords.cpp) ----

// The two directory keywords every file access depends on, read before any
// other file is touched.  Values are raw (before MakeDirPrefix).
struct EarlyConfig {
  bool has_doordir;
  bool has_bbsdir;
  bool disable_logging;  // a DisableLogging line: start-up failures log nothing
  char doordir[256];
  char bbsdir[256];
};

// Reads DOORDIR and BBSDir from the configuration file at `path` (keywords
// without regard to case; LF or CR LF; Ctrl-Z ends the text; lines starting
// with ';' are skipped; lines read as the kit reads them).  Returns 0, -1 when the file
// cannot be read, -2 when one of the two values is longer than 255 bytes.
int ReadEarlyConfig(const char* path, EarlyConfig* out);

// The kit's keyword callback: DOORDIR, Nodes, TOTAL_NPCS, POLLTIME and
// Multitasker (any case).  Numbers are read as leading digits; none gives 0.
void MyConfig(char* keyword, char* value);

// ---- The visit (startup.cpp, terminal_test.cpp, information.cpp) ----

// Sets up the kit, reads the host link files and the caller's record
// (yolminfo), initialises the kit, shows the information screen (show_info 1,
// host form) or runs the silent answer-back test (0, Kordrum form), announces
// the arrival, resets the daily counters when the host day changed and writes
// the record.
void InitYolm(int show_info);

// The Ctrl-E answer-back test.  `visible` (host form) shows the notice before
// and the warning screen when the terminal answers.  Sets `answered`.
void TerminalTest(bool visible);

// The module information screen: name, maker's notice and credits.
void Information();

// ---- Shutdown (shutdown.cpp) ----

// The kit's before-exit hook: takes off spell effects, frees the roster,
// announces the departure, removes the node's exchange files, clears the
// on-line flag when the carrier is gone, writes the record and the link file.
// Runs its steps once, however often it is called.
void BeforeExitFunction();

// Deletes the node's exchange files in doorpath (INCHAT, CHAT, ACTTEMP,
// INROOM; the presence file has its own rules, and the queue ACTION.n is never
// thrown away unread) and, once the caller's record has been read (read_yolm),
// the host game's OUT.<account>.
void RemoveTempFiles();

// ---- The Kordrum's caller token (caller_token.cpp) ----

// Length of each of the two token arguments, in hex digits.
constexpr size_t CALLER_TOKEN_PART = 32;

// Path of node `node_text`'s token file in directory `dir` ("KWO_TOKN.<node>").
// False when it does not fit `cap` bytes.
bool CallerTokenPath(const char* dir, const char* node_text, char* out, size_t cap);

// Creates a fresh one-time token for a node: the file, readable only by its
// owner, holds part1 followed by part2 (each CALLER_TOKEN_PART hex digits plus
// a NUL in the caller's buffers).  Any old file is replaced.  0 or -1.
int CreateCallerToken(const char* dir, const char* node_text, char* part1, char* part2);

// Verifies arguments 2 and 3 of a Kordrum-form start against the node's token
// file: it must be a regular file of ours readable by nobody else.  The
// comparison takes the same time wherever the texts differ.  The file is
// deleted whatever the outcome, so a token works once.
bool VerifyCallerToken(const char* dir, const char* node_text, const char* part1,
                       const char* part2);
