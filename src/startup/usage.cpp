// The usage text printed when the module is started with missing or wrong
// arguments.
#include <cstdio>

#include "startup/startup.h"
#include "host/state.h"

// Uses printf and a final fflush, so the text reaches standard output even when the program exits
// right after it.
void command_line() {
  std::printf("\n\nThe required line parameters are:\n\n");
  std::printf("  1- Node Number or CONFIG \n\n");
  std::printf("  2- Path to YOLM directory \n\n");
  // Each doubled backslash prints as one; the name of the running executable fills in the example
  // entry.
  std::printf("  e.g. C:\\YOLM\\QELVARA\\%s * c:\\yolm\\ (in 3RDPARTY.DAT)\n", executable);
  std::printf("       %s config  (to config %s)\n\n\n", executable, PROGRAM_NAME);
  std::printf("  On Linux: /srv/bbs/yolm/qelvara/%s * /srv/bbs/yolm/ (in 3RDPARTY.DAT)\n",
              executable);
  std::printf("  The host game puts the caller's node number where the * stands;\n");
  std::printf("  run %s CONFIG in the module's directory to write that line.\n\n", executable);
  std::printf("  The node number is a plain number from 1 to 9999.\n");
  std::printf("  Questions and reports go to the sysop of your board, who finds\n");
  std::printf("  the module's notes in the README that came with it.\n");
  std::fflush(stdout);
}
