// A start-up that cannot go on: the message the caller sees on standard
// output, one line for the sysop in the node's log, and exit code 1.
#pragma once

#include <string>

// Prints `shown` on standard output as it is (the texts the module has always
// shown), writes `log_line` to the log (opened here when the kit has not
// started yet; DisableLogging, read early, is honoured) and exits with code 1.
// `log_line` names the file and says what to do about it.
[[noreturn]] void StartupFailure(const std::string& shown, const std::string& log_line);

// The error text of errno, for log lines.
std::string ErrnoText();
