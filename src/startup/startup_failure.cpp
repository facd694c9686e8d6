// Start-up failures: told to the caller on standard output and to the sysop
// in VOR<node>.LOG, then the end of the program with exit code 1.
#include "startup/startup_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/log.h"
#include "kit/od.h"
#include "world/presence_file.h"

void StartupFailure(const std::string& shown, const std::string& log_line) {
  std::fputs(shown.c_str(), stdout);
  std::fflush(stdout);
  kit_log_open();
  od_log_write(log_line.c_str());
  kit_log_close();
  ReleasePresenceClaim();  // the node stays as this start found it
  std::exit(1);
}

std::string ErrnoText() { return std::strerror(errno); }
