// QELVARA.CFG as the configuration program reads and writes it: the settings
// the sysop edits, their defaults, and the eleven-line file read by position.
#pragma once

#include <string>
#include <string_view>

// Longest directory the sysop may type for the host game, so that the text
// with its appended separator still fits the module's 128-byte path buffers.
constexpr int HOST_DIR_INPUT_MAX = 126;

// The settings held while the editor runs, as texts and Y/N letters.
struct ConfigSettings {
  char sysop_name[81];     // SysopName
  char board_name[81];     // SystemName
  char host_dir[128];      // BBSDir: the host game directory, ends in '/' or '\'
  char logging;            // 'Y' or 'N' (line 6: ";DisableLogging" / "DisableLogging")
  char nodes[5];           // Nodes, up to 4 digits
  char total_npcs[5];      // Total_NPCs, up to 4 digits
  char marker[81];         // installation marker: ";TRUE" or ";FALSE"
  char show_uninstalled;   // 'Y' or 'N'
  char major_bbs;          // 'Y' or 'N'
  char poll_time[11];      // PollTime, up to 10 digits
  char multitasker;        // 'O' (OS/2), 'D' (DESQview), 'W' (Windows), 'N' (none)
  // Lines the sysop added after the eleventh (DOORDIR, the kit's own keywords),
  // each ending in CR LF; written back unchanged after the eleven.
  std::string extra_lines;
};

// The settings of a first run without a configuration file.
ConfigSettings DefaultConfig();

// Reads the configuration text by line position (not by keyword) over
// `settings`: lines 1-5 and 8-11 give the text after the first word, line 6
// the logging switch, line 7 the marker.  Lines may end in LF or CR LF; a
// Ctrl-Z ends the text.  Missing lines, and values too long for their field,
// leave the setting as it was.  Lines after the eleventh go to extra_lines.
void ParseConfigText(std::string_view text, ConfigSettings* settings);

// Starts from the defaults and, when `path` can be read, parses it.  Returns
// false when the file could not be opened (the defaults stand).  Reads at most
// 64 KiB.
bool ReadConfigFile(const char* path, ConfigSettings* settings);

// The eleven lines of the file, each ending in CR LF, then extra_lines.
std::string FormatConfigText(const ConfigSettings& settings);

// Writes FormatConfigText to `path`, replacing the old file only when the new
// one was written completely.  Returns 0, or -1 with the old file untouched.
int WriteConfigFile(const char* path, const ConfigSettings& settings);

// Stores a typed directory in `out` (`out_size` bytes) with a trailing
// separator appended when it has none: '\' when the text is written DOS-style
// (it holds a '\' and no '/'), else '/'.  Returns false, leaving `out` alone,
// when the result does not fit.
bool StoreHostDirectory(const char* typed, char* out, size_t out_size);
