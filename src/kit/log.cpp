// The log file: "> DD Mon HH:MM:SS  text" lines with DOS line ends, appended
// with one write each so that a line is never split.
#include "kit/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "kit/od.h"

namespace {

int g_log_fd = -1;

}  // namespace

bool kit_log_open() {
  if (g_log_fd >= 0) return true;
  if (od_control.od_disable_logging || od_control.od_logfile_name[0] == '\0') return false;
  // 0666: the umask decides, as for every other shared file of the board.
  g_log_fd = open(od_control.od_logfile_name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (g_log_fd < 0) {
    od_control.od_error = ERR_FILEOPEN;
    return false;
  }
  return true;
}

void kit_log_close() {
  if (g_log_fd >= 0) close(g_log_fd);
  g_log_fd = -1;
}

bool od_log_write(const char* text) {
  if (g_log_fd < 0 || text == nullptr) return false;
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  char line[320];
  int n = snprintf(line, sizeof line, "> %02d %s %02d:%02d:%02d  ", tm.tm_mday, kMonths[tm.tm_mon],
                   tm.tm_hour, tm.tm_min, tm.tm_sec);
  size_t len = static_cast<size_t>(n);
  // The text is cut to fit the line; control bytes would break the line up.
  for (const char* p = text; *p && len < sizeof line - 2; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != 0x7F) line[len++] = static_cast<char>(c);
  }
  line[len++] = '\r';
  line[len++] = '\n';
  return write(g_log_fd, line, len) == static_cast<ssize_t>(len);
}
