// Program entry of VORNAS: chooses the configuration, host or Kordrum form,
// settles every path before any file is touched, and runs the visit.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/regular_file.h"
#include "combat/npc.h"
#include "combat/state.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/trail.h"
#include "startup/config_program.h"
#include "startup/startup.h"
#include "startup/startup_failure.h"
#include "startup/state.h"

namespace {

// `limit` and `got` (characters), when known, follow the message.
[[noreturn]] void TooLong(const char* what, size_t limit = 0, size_t got = 0) {
  std::string shown = std::string("ERROR: ") + what + " is too long.";
  std::string logged = std::string("ERROR: ") + what + " is too long";
  if (limit > 0) {
    shown += "  It has " + std::to_string(got) + " characters; the limit is " +
             std::to_string(limit) + ".";
    logged += " (" + std::to_string(got) + " characters; the limit is " + std::to_string(limit) +
              ")";
  }
  StartupFailure(shown + "\n", logged + "; keep the module and host game directories short");
}

// The length `value` has as a directory prefix: with the '/' MakeDirPrefix adds.
size_t DirPrefixLength(const char* value) {
  size_t n = std::strlen(value);
  return n > 0 && value[n - 1] != '/' && value[n - 1] != '\\' ? n + 1 : n;
}

bool IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The log of this run: VOR<node>.LOG in `dir`, beside every other file of a visit.
void SetLogName(const char* dir, int node_number) {
  int n = std::snprintf(od_control.od_logfile_name, sizeof od_control.od_logfile_name,
                        "%sVOR%03d.LOG", dir, node_number);
  if (n < 0 || static_cast<size_t>(n) >= sizeof od_control.od_logfile_name) {
    TooLong("The log file path", sizeof od_control.od_logfile_name - 1,
            n < 0 ? 0 : static_cast<size_t>(n));
  }
}

// DOORDIR and BBSDir, before anything else is read or written: `dir` (the
// binary's directory on entry) becomes DOORDIR when that is set.  `strict`
// refuses an over-long value; the configuration program runs regardless, so
// that the sysop can mend the file.
void ApplyEarlyConfig(EarlyConfig* early, char* dir, bool strict) {
  int result = ReadEarlyConfig(configfile, early);
  if (result == -2 && strict) TooLong("A directory in QELVARA.CFG");
  // The directory must leave room for the longest file name built on it.
  constexpr size_t kRoom = sizeof doorpath - 20;
  if (early->has_doordir && early->doordir[0] != '\0' &&
      !MakeDirPrefix(early->doordir, dir, kRoom) && strict) {
    TooLong("DOORDIR", kRoom - 1, DirPrefixLength(early->doordir));
  }
}

// A command line without a node number: the usage text for whoever started
// the program, and a line in VOR000.LOG beside the binary for the sysop (the
// host game's add-on line is the likely cause).
[[noreturn]] void UsageFailure(const std::string& log_line) {
  command_line();
  SetLogName(doorpath, 0);
  EarlyConfig early;
  ReadEarlyConfig(configfile, &early);
  od_control.od_disable_logging = early.disable_logging;
  StartupFailure("", log_line);
}

// The names this module goes by: the kit's program name, the caller's
// location, the screen archives' base name and the host game's description.
void SetProgramNames() {
  std::snprintf(od_control.od_prog_name, sizeof od_control.od_prog_name, "%s", PROGRAM_NAME);
  thisigm = 1;
  fireside = 0;
  std::snprintf(od_control.user_location, sizeof od_control.user_location, "%s",
                "Vorna's Boardinghouse IGM");
  std::snprintf(executable, sizeof executable, "%s", "VORNAS");
  std::snprintf(description, sizeof description, "%s",
                "`@V`4orna's `@B`4oardinghouse of `#Q`5elvara");
}

// doorpath starts as the binary's directory, and QELVARA.CFG is looked for
// there.
void FindConfigFile() {
  // The directory must leave room for the longest file name built on it.
  size_t module_dir_length = 0;
  if (!ExecutableDir(doorpath, sizeof doorpath - 20, &module_dir_length)) {
    if (module_dir_length > 0)
      TooLong("The module's directory", sizeof doorpath - 21, module_dir_length);
    TooLong("The module's directory");
  }
  // doorpath leaves room for the name (checked just above).
  std::memcpy(configfile, doorpath, std::strlen(doorpath));
  std::strcpy(configfile + std::strlen(doorpath), "QELVARA.CFG");
  std::snprintf(od_control.od_config_filename, sizeof od_control.od_config_filename, "%s",
                configfile);
}

// The sysop's configuration program ("VORNAS CONFIG"); no exit sequence here.
int RunConfigProgram() {
  // doorpath stays the binary's directory: the program installs the binary's
  // own path in the host game's add-on list.
  EarlyConfig early;
  char log_dir[sizeof doorpath];
  std::memcpy(log_dir, doorpath, sizeof log_dir);
  ApplyEarlyConfig(&early, log_dir, false);
  SetLogName(log_dir, 0);
  od_control.od_config_function = MyConfig;
  Config();
  return 0;
}

// The node number of the first argument, kept in `node` as typed; anything
// else ends the start-up with the usage text.
int ReadNodeArgument(const char* arg) {
  int node_number = 0;
  if (!ParseNodeText(arg, &node_number)) {
    UsageFailure(std::string("ERROR: \"") + std::string(arg).substr(0, 40) +
                 "\" is no node number (1 to 9999); in 3RDPARTY.DAT the host game puts the "
                 "node number where the * stands");
  }
  std::snprintf(node, sizeof node, "%s", arg);
  return node_number;
}

// QELVARA.CFG must be there and readable before a visit starts.
void RequireConfigFile() {
  FILE* cfg = kit_open_regular(configfile);
  if (cfg != nullptr) {
    std::fclose(cfg);
    return;
  }
  bool missing = errno == ENOENT;
  std::string why = ErrnoText();
  command_line();
  char shown[160];
  if (missing) {
    std::snprintf(shown, sizeof shown,
                  "ERROR: The QELVARA.CFG file was not found, please run %s CONFIG\n", executable);
    StartupFailure(shown, std::string("ERROR: ") + configfile + " was not found; run " +
                              executable + " CONFIG in " + doorpath + " to make it");
  }
  std::snprintf(shown, sizeof shown, "ERROR: The QELVARA.CFG file can not be read (%s)\n",
                why.c_str());
  StartupFailure(shown, std::string("ERROR: ") + configfile + " can not be read (" + why +
                            "); the board's user must be able to read it: check its owner "
                            "and mode");
}

// DOORDIR becomes doorpath, which must then exist; the log moves there.
void MoveToDoorDir(EarlyConfig* early, int node_number) {
  ApplyEarlyConfig(early, doorpath, true);
  od_control.od_disable_logging = early->disable_logging;
  if (early->has_doordir && early->doordir[0] != '\0' && !IsDirectory(doorpath)) {
    std::string shown = std::string("ERROR: The DOORDIR directory ") + doorpath +
                        " does not exist.\n";
    StartupFailure(shown, std::string("ERROR: DOORDIR ") + doorpath +
                              " in QELVARA.CFG does not exist; make it (writable by the "
                              "board's user) or remove the DOORDIR line");
  }
  SetLogName(doorpath, node_number);
}

// The host game's directory: BBSDir when set, else the command line's
// (argument 2 of the host form, 5 of the Kordrum form).
void SetHostDir(const EarlyConfig& early, int args, char** argv) {
  const char* host_dir = security ? (args >= 5 ? argv[5] : "") : (args >= 2 ? argv[2] : "");
  if (early.has_bbsdir && early.bbsdir[0] != '\0') host_dir = early.bbsdir;
  if (!MakeDirPrefix(host_dir, od_control.info_path, sizeof od_control.info_path)) {
    TooLong("The host game directory", sizeof od_control.info_path - 1, DirPrefixLength(host_dir));
  }
}

// Started by the host game: its link files, the non-player population and the
// terminal test.
void StartHostForm(int args) {
  majorbbs = args == 3 ? 1 : 0;
  // The node's stale exchange files go once the caller is known (yolminfo):
  // a start that fails leaves every file as it was.
  InitYolm(1);
  InitNPC();  // the non-player population of NPC.DAT
  TerminalTest(true);
}

// Started by the Kordrum: its minutes left (argument 4) replace what the kit
// computed.
void StartKordrumForm(int args, char** argv) {
  majorbbs = args == 6 ? 1 : 0;
  InitYolm(0);
  long minutes = std::strtol(argv[4], nullptr, 10);
  if (minutes < 0) minutes = 0;
  if (minutes > 32767) minutes = 32767;
  od_control.user_timelimit = static_cast<int>(minutes);
}

}  // namespace

int main(int argc, char** argv) {
  SetProgramNames();
  // Asked for: no failure, nothing logged, wherever the binary lies.
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    command_line();
    return 0;
  }
  FindConfigFile();
  if (argc < 2) {
    UsageFailure(std::string("ERROR: started without arguments; the host game runs ") + doorpath +
                 executable + " NODE HOSTDIR, from the line VORNAS CONFIG installs in 3RDPARTY.DAT");
  }
  if (strcasecmp(argv[1], "config") == 0) return RunConfigProgram();

  const int node_number = ReadNodeArgument(argv[1]);
  // Until DOORDIR is known the log is the binary directory's.
  SetLogName(doorpath, node_number);
  RequireConfigFile();
  EarlyConfig early;
  MoveToDoorDir(&early, node_number);

  // Arguments 2 and 3 of the Kordrum form are its caller token; the host form
  // (two or three arguments) passes a directory there and is never checked.
  const int args = argc - 1;
  security = args >= 4 && VerifyCallerToken(doorpath, node, argv[2], argv[3]) ? 1 : 0;
  SetHostDir(early, args, argv);
  if (!security) {
    StartHostForm(args);
  } else {
    StartKordrumForm(args, argv);
  }

  exit_on_death = 1;
  SetTrailLinks(TrailLinks{Information, security != 0});
  Title();  // the trail, until the caller journeys back
  od_exit_reason("journeyed back");
  od_exit(0, false);
}
