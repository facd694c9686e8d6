// QELVARA.CFG as the configuration program reads and writes it: the settings
// the sysop edits, their defaults, and the file read and rewritten by keyword.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
  // The file's lines as read (without line ends, up to a Ctrl-Z): comments,
  // the kit's keywords and any order the sysop chose are written back in place.
  std::vector<std::string> lines;
};

// Ranges of the numbers the module stores: the node count and the node number
// (1-9999, four digits), the non-player characters alive at once (8 bits) and
// the poll time in milliseconds (16 bits, signed).
constexpr long CONFIG_NODES_MIN = 1, CONFIG_NODES_MAX = 9999;
constexpr long CONFIG_NPCS_MIN = 0, CONFIG_NPCS_MAX = 255;
constexpr long CONFIG_POLL_MIN = 0, CONFIG_POLL_MAX = 32767;

// The settings of a first run without a configuration file.
ConfigSettings DefaultConfig();

// Reads the configuration text by keyword (any case, wherever the line is)
// over `settings`: SysopName, SystemName, BBSDir, Nodes, Total_NPCs,
// ShowUninstalled, MBBS, PollTime and Multitasker give the text after the
// keyword; a DisableLogging line turns logging off and ";DisableLogging" on;
// a line ";TRUE" or ";FALSE" is the installation marker.  A later line wins.
// Lines may end in LF or CR LF; a Ctrl-Z ends the text.  Values too long for
// their field leave the setting as it was.  Every line goes to `lines`.
void ParseConfigText(std::string_view text, ConfigSettings* settings);

// Starts from the defaults and, when `path` can be read, parses it.  Returns
// false when the file could not be opened (the defaults stand).  Reads at most
// 64 KiB.
bool ReadConfigFile(const char* path, ConfigSettings* settings);

// The file as it is saved, each line ending in CR LF: the lines read, in their
// order, where a line the editor knows is kept as it was when it still says
// what the setting holds and otherwise rewritten in the editor's form
// ("SysopName %s" and so on); then the settings no line gave, in the order
// of a first run.  Without lines read, that is the eleven lines of a first run.
std::string FormatConfigText(const ConfigSettings& settings);

// Writes FormatConfigText to `path` (through a symbolic link, to its target),
// replacing the old file only when the new one was written completely and
// given the old file's owner, group and mode.  Returns 0, or -1 with the old
// file untouched and errno saying why (EPERM: the owner could not be kept).
int WriteConfigFile(const char* path, const ConfigSettings& settings);

// Stores a typed directory in `out` (`out_size` bytes) with a trailing
// separator appended when it has none: '\' when the text is written DOS-style
// (it holds a '\' and no '/'), else '/'.  Returns false, leaving `out` alone,
// when the result does not fit.
bool StoreHostDirectory(const char* typed, char* out, size_t out_size);
