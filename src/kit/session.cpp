// The visit: od_init, the time-left and inactivity clocks, hang-up signals,
// carrier checks, waiting for keys, and the one way out, od_exit.
#include "kit/session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kit/config.h"
#include "kit/keys.h"
#include "kit/log.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/wire.h"

namespace {

volatile sig_atomic_t g_hangup = 0;  // the number of the stop signal that arrived

// Why the visit ends, for the log's last line; nullptr until somebody says.
const char* g_exit_reason = nullptr;

// od_exit's progress: 0 not begun, 1 running the before-exit hook, 2 ending.
int g_exit_stage = 0;

// Clocks, in milliseconds of the monotonic clock.
long long g_last_key_ms = 0;
long long g_time_base_ms = 0;
int g_time_base_minutes = 0;
int g_time_reported = 0;  // user_timelimit as the kernel last set it

long long g_clock_offset_ms = 0;  // moved on by tests only

long long now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + g_clock_offset_ms;
}

void on_hangup(int sig) {
  g_hangup = sig;
  wire_abandon();
  wire_wake();
}

// A crash still gives the caller's terminal back before the default action.
void on_fatal(int sig) {
  wire_restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void at_process_exit() {
  wire_flush();
  wire_restore_terminal();
}

void install_signals() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_hangup;
  // Every request to stop ends the visit through the exit sequence, so the
  // record, the link file and the node's files are written and removed.
  const int stop[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
  for (int sig : stop) sigaction(sig, &sa, nullptr);

  // Only where nobody (a debugger, a sanitizer) has taken the signal already.
  const int fatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  for (int sig : fatal) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
        (old.sa_flags & SA_SIGINFO))
      continue;
    struct sigaction fa;
    memset(&fa, 0, sizeof fa);
    sigemptyset(&fa.sa_mask);
    fa.sa_handler = on_fatal;
    sigaction(sig, &fa, nullptr);
  }
}

template <size_t N>
void default_text(char (&field)[N], const char* text) {
  if (field[0] == '\0') snprintf(field, N, "%s", text);
}

// Brings user_timelimit up to date (whole minutes, rounded up) and returns
// the milliseconds left.  A value the module set itself starts the count
// afresh from that figure.
long long refresh_time_left() {
  long long now = now_ms();
  if (od_control.user_timelimit != g_time_reported) {
    g_time_base_minutes = od_control.user_timelimit;
    g_time_base_ms = now;
  }
  long long left_ms = static_cast<long long>(g_time_base_minutes) * 60000 - (now - g_time_base_ms);
  int minutes = left_ms <= 0 ? 0 : static_cast<int>((left_ms + 59999) / 60000);
  od_control.user_timelimit = g_time_reported = minutes;
  return left_ms;
}

void end_visit(const char* notice, const char* reason) {
  kit_send(notice);
  od_exit_reason(reason);
  od_exit(0, false);
}

// The reason the kit itself can tell: a hang-up signal or a dead line.
const char* seen_reason() {
  switch (g_hangup) {
    case 0: break;
    case SIGHUP: return "carrier lost: SIGHUP";  // the line hung up
    case SIGTERM: return "signal SIGTERM";
    case SIGINT: return "signal SIGINT";
    case SIGQUIT: return "signal SIGQUIT";
    default: return "signal";
  }
  return wire_carrier_lost() ? "carrier lost" : nullptr;
}

}  // namespace

void session_key_arrived() { g_last_key_ms = now_ms(); }

bool session_hung_up() { return g_hangup != 0 || wire_carrier_lost(); }

void session_advance_clock(long long ms) { g_clock_offset_ms += ms; }

void od_init() {
  if (od_control.od_initialized) return;
  default_text(od_control.sysop_name, "Sysop");
  default_text(od_control.system_name, "BBS");
  if (od_control.od_box_chars[0] == '\0')  // single lines until the module says otherwise
    memcpy(od_control.od_box_chars, "\xDA\xC4\xBF\xB3\xC0\xD9\xC4\xB3", 8);

  if (od_control.od_config_filename[0] != '\0' && !kit_read_config(od_control.od_config_filename))
    od_control.od_error = ERR_FILEOPEN;
  wire_configure();

  if (od_control.user_name[0] == '\0' && od_control.od_no_file_func != nullptr)
    od_control.od_no_file_func();
  if (od_control.user_timelimit <= 0) od_control.user_timelimit = 60;

  if (kit_log_open()) {
    char line[80];
    snprintf(line, sizeof line, "%s starting", od_control.od_prog_name);
    od_log_write(line);
  }
  kit_log_config_warnings();

  wire_raw_mode();
  install_signals();
  atexit(at_process_exit);

  g_last_key_ms = g_time_base_ms = now_ms();
  g_time_base_minutes = g_time_reported = od_control.user_timelimit;
  od_control.od_initialized = true;
}

void od_kernel() {
  // While the visit ends the before-exit hook must run to its end: a lost
  // line or a signal no longer cuts it short here.
  if (g_exit_stage != 0) {
    wire_flush();
    return;
  }
  if (g_hangup || wire_carrier_lost()) od_exit(0, false);
  wire_flush();
  if (wire_carrier_lost()) od_exit(0, false);
  if (!od_control.od_initialized) return;

  if (refresh_time_left() <= 0) end_visit("\r\n\r\nYour time for this call is used up.\r\n", "time used up");

  if (od_control.od_inactivity > 0 &&
      now_ms() - g_last_key_ms >= static_cast<long long>(od_control.od_inactivity) * 1000)
    end_visit("\r\n\r\nNo key was pressed for too long; the visit ends here.\r\n",
              "inactivity time-out");
}

namespace {

// How long an idle wait may sleep before od_kernel has something to do: the
// minutes left turning over (so user_timelimit stays exact) or the
// inactivity time-out falling due.  A key, a hang-up, a signal and the
// module's descriptor all end the sleep sooner, so an idle caller costs a
// wake-up a minute at most.
int MsUntilClockDue() {
  const long long now = now_ms();
  long long left = static_cast<long long>(g_time_base_minutes) * 60000 - (now - g_time_base_ms);
  long long due = left <= 0 ? 1 : (left % 60000 == 0 ? 60000 : left % 60000) + 1;
  if (od_control.od_inactivity > 0) {
    const long long idle_ends =
        g_last_key_ms + static_cast<long long>(od_control.od_inactivity) * 1000 - now;
    due = std::min(due, std::max(idle_ends, 1LL));
  }
  assert(due > 0);
  return static_cast<int>(std::min(due, 60001LL));
}

// The wait of od_wait_input; with `stop_on_wake`, a wake-up of the module's
// descriptor also ends it (*woken is then set).
bool WaitForInput(int ms, bool stop_on_wake, bool* woken) {
  long long deadline = ms < 0 ? 0 : now_ms() + ms;
  for (;;) {
    od_kernel();
    keys_pump();
    if (keys_waiting()) return true;
    if (g_exit_stage != 0 && (g_hangup || wire_carrier_lost())) {
      // The hook waits on a line that is gone: no key will come.
      if (ms < 0) od_exit(0, false);
      return false;
    }
    if (stop_on_wake && wire_take_extra_wake()) {
      *woken = true;
      return false;
    }
    int slice = MsUntilClockDue();
    // A held ESC is decided when its wait runs out: wake up for it.
    const int held = keys_held_ms();
    if (held >= 0 && held + 1 < slice) slice = held + 1;
    if (ms >= 0) {
      long long remaining = deadline - now_ms();
      if (remaining <= 0) return false;
      if (remaining < slice) slice = static_cast<int>(remaining);
    }
    wire_wait(slice);
  }
}

}  // namespace

bool od_wait_input(int ms) { return WaitForInput(ms, false, nullptr); }

bool od_wait_input_or_wake(int ms, bool* woken) {
  *woken = false;
  return WaitForInput(ms, true, woken);
}

void od_set_wake_fd(int fd, bool (*drain)(int fd)) { wire_set_extra_fd(fd, drain); }

bool od_carrier() {
  if (od_control.baud == 0) {
    od_control.od_error = ERR_NOREMOTE;
    return false;
  }
  return !wire_carrier_lost() && !g_hangup;
}

void od_exit_reason(const char* reason) {
  if (g_exit_reason == nullptr) g_exit_reason = reason;
}

void od_exit(int errorlevel, bool /*term_call*/) {
  if (g_exit_stage == 0) {
    g_exit_stage = 1;
    od_exit_reason(seen_reason());
    if (od_control.od_initialized) refresh_time_left();  // the hook hands it on
    if (od_control.od_before_exit != nullptr) od_control.od_before_exit();
  } else if (g_exit_stage == 2) {
    // Called again while ending (from an exit handler): just go.
    wire_restore_terminal();
    _exit(errorlevel);
  }
  // Also reached when the hook itself calls od_exit: the exit goes on from
  // here and the hook is not run again.
  g_exit_stage = 2;
  wire_flush();
  char line[96];
  if (g_exit_reason != nullptr)
    snprintf(line, sizeof line, "Exiting with errorlevel %d (%s)", errorlevel, g_exit_reason);
  else
    snprintf(line, sizeof line, "Exiting with errorlevel %d", errorlevel);
  od_log_write(line);
  kit_log_close();
  wire_restore_terminal();
  fflush(nullptr);
  exit(errorlevel);
}
