// The stock reporter of open failures: the texts of every kind in one table,
// shown through the kit and written to the log.
#include "host/report.h"

#include "kit/od.h"

namespace {

struct ReportText {
  const char* colour;      // kit colour name before the caller's text
  const char* shown_tail;  // after the path, for the caller
  const char* logged_tail; // after the path in the log line; null: no log line
};

ReportText text_of(OpenReport kind) {
  switch (kind) {
    case OpenReport::kShowAndLog: return {"", "\n\r", ""};
    case OpenReport::kShowOnly: return {"", "\n\r", nullptr};
    case OpenReport::kBrightRedAndLog: return {"`bright red`", "\n\r", ""};
    case OpenReport::kRosterAndLog: return {"`Bright Red`", "\n\r", ""};
    case OpenReport::kCurrentDayAndLog:
      return {"", " to write current day.\n\r", " to write current day"};
  }
  return {"", "\n\r", ""};
}

void stock_reporter(const HostReport& report) {
  const ReportText t = text_of(report.kind);
  // Colour name and tails are ours; the path is printed as an argument.
  std::string format = std::string(t.colour) + "ERROR OPENING %s" + t.shown_tail;
  od_printf(format.c_str(), report.path.c_str());
  const std::string logged = ReportLogged(report);
  if (!logged.empty()) od_log_write(logged.c_str());
}

Reporter current = stock_reporter;

}  // namespace

void SetReporter(Reporter reporter) { current = reporter != nullptr ? reporter : stock_reporter; }

void ReportOpenError(OpenReport kind, const std::string& path) { current(HostReport{kind, path}); }

std::string ReportShown(const HostReport& report) {
  const ReportText t = text_of(report.kind);
  return std::string(t.colour) + "ERROR OPENING " + report.path + t.shown_tail;
}

std::string ReportLogged(const HostReport& report) {
  const ReportText t = text_of(report.kind);
  if (t.logged_tail == nullptr) return "";
  return "ERROR Opening: " + report.path + t.logged_tail;
}
