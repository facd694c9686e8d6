// Test driver for the screen routines: starts the kit for a caller in one
// display mode, runs one screen or help call and prints its result.
//
//   screens_driver MODE DOORPATH COMMAND [ARGS]
//   MODE      ansi | rip | avatar | plain
//   COMMAND   send NAME            g_send_file(NAME)
//             backdrop NAME        g_send_file(NAME), then the cursor to row 1,
//                                  column 1 and the result there, as places do
//             keys NAME            waits for typed keys, then g_send_file(NAME)
//                                  and reports the next key left waiting
//             help FILE QUESTION   SendHelp(QUESTION, FILE)
//             clear                g_clr_scr()
//             power                DisplayImbedded with the power bar
//             imbedded P A V R     DisplayImbedded(P, A, V, R), "-" for null
//   env SCREENS_ANSWERED=1 sets `answered`.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/od.h"
#include "host/state.h"
#include "ui/state.h"
#include "ui/screens.h"

namespace {

void copy(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src); }

int usage() {
  std::fprintf(stderr, "usage: screens_driver ansi|rip|avatar|plain DOORPATH COMMAND [ARGS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string mode = argv[1];
  copy(doorpath, sizeof doorpath, argv[2]);
  copy(executable, sizeof executable, "VORNAS");
  std::string command = argv[3];
  const char* answered_env = std::getenv("SCREENS_ANSWERED");
  answered = answered_env != nullptr && std::strcmp(answered_env, "1") == 0 ? 1 : 0;

  copy(od_control.od_prog_name, sizeof od_control.od_prog_name, "screens_driver");
  copy(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "driver.log");
  od_control.od_disable_dropfile = true;
  od_control.od_info_type = 9;
  od_control.od_always_clear = true;
  copy(od_control.user_name, sizeof od_control.user_name, "Test Caller");
  od_control.user_ansi = mode == "ansi" || mode == "rip" || mode == "avatar";
  od_control.user_avatar = mode == "avatar";
  od_control.user_rip = mode == "rip";
  od_control.baud = 38400;
  od_control.user_timelimit = 60;
  od_control.od_node = 1;
  od_control.od_charset = OdCharset::Cp437;  // the wire a caller's PC terminal reads
  od_init();

  int result = -1;
  if (command == "send" && argc == 5) {
    result = g_send_file(argv[4]);
  } else if (command == "backdrop" && argc == 5) {
    result = g_send_file(argv[4]);
    od_set_cursor(1, 1);
    od_printf("RESULT=%d DONE", result);
    od_exit(0, false);
  } else if (command == "keys" && argc == 5) {
    od_printf("READY\r\n");
    od_wait_input(-1);
    result = g_send_file(argv[4]);
    char next = od_get_key(false);
    od_printf("\r\nNEXT=%d\r\n", next);
  } else if (command == "help" && argc == 6) {
    char question[256];
    copy(question, sizeof question, argv[5]);
    result = SendHelp(question, argv[4]);
    od_printf("QUESTION=%s\r\n", question);
  } else if (command == "clear" && argc == 4) {
    g_clr_scr();
    result = 0;
  } else if (command == "power" && argc == 4) {
    DisplayImbedded("plain bar\r\n", POWER_BAR_ANSI, nullptr, nullptr);
    result = 0;
  } else if (command == "imbedded" && argc == 8) {
    auto text = [](const char* arg) { return std::strcmp(arg, "-") == 0 ? nullptr : arg; };
    DisplayImbedded(text(argv[4]), text(argv[5]), text(argv[6]), text(argv[7]));
    result = 0;
  } else {
    return usage();
  }
  od_printf("RESULT=%d\r\nDONE\r\n", result);
  od_exit(0, false);
}
