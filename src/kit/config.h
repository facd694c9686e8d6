// The kit's reading of the configuration file and of its own keywords.
// Every line also goes to the module's keyword callback.
#pragma once

// Reads the configuration file at `path`: the kit keeps its own keywords
// (SysopName, SystemName, BBSDir, DisableLogging, Charset, InactivityTimeout)
// and hands every line's keyword, in upper case, and value to
// od_control.od_config_function.  Blank lines and lines starting with ';' are
// skipped; reading stops at Ctrl-Z.  The environment variable VORNAS_CHARSET,
// when set, then replaces the Charset keyword (same values), so that a board
// can choose per caller.  False when the file cannot be opened.
bool kit_read_config(const char* path);

// Keeps a warning for the log about a value in the configuration file that
// was not taken (the module's keyword callback runs before the log is open):
// "WARNING: <keyword> <value> in the configuration file is not understood;
// <kept>".
void kit_config_warning(const char* keyword, const char* value, const char* kept);

// Writes to the log what kit_read_config refused (a Charset or
// InactivityTimeout value it doesn't understand, whose setting it kept), one
// line each, and forgets them.  od_init calls it once the log is open.
void kit_log_config_warnings();

// Called for every keyword line of a configuration file: the keyword in upper
// case, the value without surrounding blanks.
using ConfigLineFn = void (*)(char* keyword, char* value, void* context);

// The line reader behind kit_read_config, for whoever must read the same file
// before the kit starts: blank and ';' lines skipped, reading stops at Ctrl-Z,
// lines cut at 512 bytes.  False when the file cannot be opened.
bool kit_scan_config(const char* path, ConfigLineFn each, void* context);
