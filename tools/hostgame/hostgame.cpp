// A stand-in for the host game: makes a demo board (host directory with a
// player file, module directory), runs the module for a caller on a node,
// starts new days and answers telnet as a board.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "board.h"
#include "board_files.h"
#include "play.h"
#include "serve.h"

namespace {

// The usage text: on stdout for --help, on stderr after a wrong command.
void Usage(FILE* out) {
  std::fprintf(out,
               "usage: hostgame make-board [--fresh] DIR  demo board in DIR (refreshes the module)\n"
               "       hostgame play DIR NODE [ACCOUNT]   runs the module for NODE\n"
               "       hostgame newday DIR                the host game's change of day\n"
               "       hostgame serve DIR PORT            telnet on 127.0.0.1:PORT, a node per caller\n"
               "A stand-in for the host game: it makes a demo board (DIR/yolm/ with a\n"
               "player file, the module in DIR/yolm/qelvara/ with its non-player\n"
               "characters) and runs the module for a caller on a node as the host game\n"
               "would: the caller on-line in PLAYER.DAT, link files, VORNAS, then the\n"
               "fairy the link file brings back kept in FAIRY.DAT, the caller off-line,\n"
               "and what the visit changed.  A dead character waits for the next day.\n"
               "make-board --fresh removes DIR/yolm/ first: the board starts afresh.\n"
               "%s",
               kNewDayHelp);
}

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "help") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make-board") == 0) return MakeBoard(argv[2], false);
  if (argc == 4 && std::strcmp(argv[1], "make-board") == 0 && std::strcmp(argv[2], "--fresh") == 0)
    return MakeBoard(argv[3], true);
  if (argc == 3 && std::strcmp(argv[1], "newday") == 0) return NewDay(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "play") == 0) {
    // "--remote": the caller's link file says COM1 at 38400 (the loopback board).
    bool remote = argc >= 3 && std::strcmp(argv[2], "--remote") == 0;
    int first = remote ? 3 : 2;
    if (argc == first + 2 || argc == first + 3)
      return Play(argv[first], argv[first + 1], argc == first + 3 ? argv[first + 2] : nullptr,
                  remote);
  }
  if (argc == 4 && std::strcmp(argv[1], "serve") == 0) {
    BoardPaths p = PathsOf(argv[2]);
    if (!std::filesystem::exists(p.host + "PLAYER.DAT")) {
      std::fprintf(stderr, "hostgame: no board in %s (make-board first)\n", argv[2]);
      return 1;
    }
    return Serve(argv[2], p.host.c_str(), p.module.c_str(), argv[3], "/proc/self/exe");
  }
  if (argc == 2 && IsHelp(argv[1])) {
    Usage(stdout);
    return 0;
  }
  Usage(stderr);
  return 2;
}
