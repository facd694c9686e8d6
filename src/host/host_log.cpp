// Log lines and directory prefixes shared by the record reader, the writer,
// the day file and the roster.
#include "host/host_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit/od.h"
#include "host/state.h"

void host_log(const char* format, ...) {
  char line[512];
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  od_log_write(line);
}

std::string dir_prefix(const char* dir) {
  std::string s(dir);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string module_dir() {
  return dir_prefix(std::string(doorpath, strnlen(doorpath, sizeof doorpath)).c_str());
}
std::string host_dir() {
  const char* p = od_control.info_path;
  return dir_prefix(std::string(p, strnlen(p, sizeof od_control.info_path)).c_str());
}
