// A test driver's session on a board directory, as every driver starts it.
#include "common/driver_session.h"

#include <cstdio>

#include "host/state.h"
#include "kit/od.h"

// Each path gets a '/' appended after `dir`, so `dir` is expected without a trailing one. snprintf
// truncates to each field's size instead of overflowing.
void PrepareDriverSession(const char* dir, const char* name, const char* log, bool ansi) {
  std::snprintf(doorpath, sizeof doorpath, "%s/", dir);
  std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s/", dir);
  std::snprintf(od_control.od_prog_name, sizeof od_control.od_prog_name, "%s", name);
  std::snprintf(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "%s/%s", dir, log);
  std::snprintf(od_control.user_name, sizeof od_control.user_name, "Test Caller");
  // Drop-file reading is off and screens always clear, and the caller starts with a time limit of
  // 60.
  od_control.od_disable_dropfile = true;
  od_control.od_always_clear = true;
  od_control.user_ansi = ansi;
  od_control.user_timelimit = 60;
}
