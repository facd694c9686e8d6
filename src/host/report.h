// The one place that tells the caller and the log that a file could not be
// opened ("ERROR OPENING ..."); tests install a reporter that collects.
#pragma once

#include <string>

// Which text a report gives.  Each shows one line to the caller and, where
// named, writes one line to the log; the path is the only variable part.
enum class OpenReport {
  kShowAndLog,         // "ERROR OPENING <path>\n\r"; log "ERROR Opening: <path>"
  kShowOnly,           // "ERROR OPENING <path>\n\r"; no log line
  kBrightRedAndLog,    // "`bright red`ERROR OPENING <path>\n\r"; log as kShowAndLog
  kRosterAndLog,       // "`Bright Red`ERROR OPENING <path>\n\r"; log as kShowAndLog
  kCurrentDayAndLog,   // "ERROR OPENING <path> to write current day.\n\r";
                       // log "ERROR Opening: <path> to write current day"
};

struct HostReport {
  OpenReport kind;
  std::string path;
};

// Receives every report.  The stock reporter shows the text through the kit
// (the path as outside text, never as a format) and writes the log line.
using Reporter = void (*)(const HostReport& report);

// Installs `reporter` for every later report; nullptr puts the stock one back.
void SetReporter(Reporter reporter);

// Hands one report to the installed reporter.
void ReportOpenError(OpenReport kind, const std::string& path);

// What the stock reporter shows and logs for a report ("" when it logs
// nothing), for the stock reporter itself and its tests.
std::string ReportShown(const HostReport& report);
std::string ReportLogged(const HostReport& report);
