// The host game's add-on list 3RDPARTY.DAT: the module's two-line entry (the
// command line the host runs, then the menu title), installed and removed.
#pragma once

#include <cstddef>

// Longest entry line the configuration program builds (without its line end).
constexpr size_t THIRD_PARTY_LINE_MAX = 511;

// Most bytes of 3RDPARTY.DAT that uninstalling loads into memory.
constexpr size_t THIRD_PARTY_FILE_MAX = 1024 * 1024;

// Builds the entry's command line "<doorpath><executable> * <host_dir>", with
// " MBBS" after it for a Major BBS system, into `out` (`size` bytes).  Returns
// false when it would not fit (nothing usable is left in `out`).
bool BuildInstallLine(char* out, size_t size, const char* door_path, const char* exe,
                      const char* host_dir, bool major_bbs);

// Builds the path of 3RDPARTY.DAT in the host game directory.  A directory
// typed DOS-style has its backslashes turned into '/' for the lookup.  Returns
// false when the path would not fit.
bool ThirdPartyPath(char* out, size_t size, const char* host_dir);

// Appends the entry (the install line and the description, each ending in
// CR LF) to `dat_path`, creating the file when it is missing.  A Ctrl-Z that
// ends the file is dropped first, and a last line without a line end is ended,
// so the entry always starts on a line of its own.  Returns 0 or -1.
int InstallThirdPartyEntry(const char* dat_path, const char* install_line,
                           const char* description);

enum class UninstallResult {
  kRemoved,         // the file was rewritten (also when nothing matched)
  kOpenFailed,      // the file could not be opened for reading
  kTooLarge,        // the file is larger than THIRD_PARTY_FILE_MAX
  kTooLargeLater,   // the file grew past THIRD_PARTY_FILE_MAX while being read
  kWriteFailed,     // the new file could not be written; the old one stands
};

// Rewrites `dat_path` without every line equal to `install_line` (compared
// without regard to case) and without the line right after each one.  Lines
// are read up to a Ctrl-Z, with LF or CR LF, and written back with CR LF.
UninstallResult UninstallThirdPartyEntry(const char* dat_path, const char* install_line);
