// The configuration program's screens: the settings menu, the prompts for each
// item, install and uninstall messages, and the save question at the end.
#include "startup/config_program.h"

#include <cstdio>
#include <cstring>

#include "kit/od.h"
#include "startup/config_file.h"
#include "host/state.h"
#include "startup/state.h"
#include "ui/screens.h"
#include "startup/third_party.h"

namespace {

// Single lines top and left, double lines right and bottom (CP437).
constexpr char kBoxChars[8] = {'\xDA', '\xC4', '\xB7', '\xB3', '\xD4', '\xBC', '\xCD', '\xBA'};

// The editor runs on the sysop's console: no time limit worth the name.
constexpr int kConfigMinutes = 24 * 60;

bool Graphics() {
  return od_control.user_ansi || od_control.user_avatar || od_control.user_rip;
}

// Moves to row 15, column 7 inside the message box, or to a new line.
void SecondPromptLine() {
  if (Graphics())
    od_set_cursor(15, 7);
  else
    od_printf("\n\r");
}

void WaitKey() { od_get_key(true); }

// The message box over the lower menu lines, emptied, with the cursor on its
// first text row.
void OpenMessageBox() {
  od_draw_box(5, 12, 75, 16);
  for (int row = 13; row <= 15; ++row) {
    od_set_cursor(row, 6);
    od_repeat(' ', 69);
  }
  od_set_cursor(14, 7);
}

void ShowMenu(const ConfigSettings& s) {
  od_clr_scr();
  od_printf("`bright red`                    %s Configuration\n\r", PROGRAM_NAME);
  od_printf("`dark red`");
  DrawRule();
  od_printf("\n\r`dark green`");
  od_printf("`dark green`  [`bright green`1`dark green`] SysOp Name: `yellow`%s     ", s.sysop_name);
  od_printf("`dark green`  [`bright green`2`dark green`] BBS Name: `yellow`%s\n\r", s.board_name);
  od_printf("`dark green`  [`bright green`3`dark green`] Yolm Directory: `yellow`%s\n\r", s.host_dir);
  od_printf("`dark green`  [`bright green`4`dark green`] Use Logging: `yellow`%c\n\r", s.logging);
  od_printf("`dark green`  [`bright green`5`dark green`] Total Number of Nodes: `yellow`%s\n\r", s.nodes);
  od_printf("`dark green`  [`bright green`6`dark green`] Number of Alive NPCs: `yellow`%s\n\r",
            s.total_npcs);
  od_printf("`dark green`  [`bright green`7`dark green`] Show Uninstalled Inter-IGMs: `yellow`%c\n\r",
            s.show_uninstalled);
  od_printf("`dark green`  [`bright green`8`dark green`] Is this a Major BBS System: `yellow`%c\n\r",
            s.major_bbs);
  od_printf("`dark green`  [`bright green`9`dark green`] Keyboard Polling Rate (in ms): `yellow`%s\n\r",
            s.poll_time);
  od_printf("`dark green`  [`bright green`0`dark green`] Multitasker O)S/2, D)esqView, W)indows or "
            "N)one: `yellow`%c\n\r",
            s.multitasker);
  od_printf("\n\r`dark green`  [`bright green`I`dark green`] Install %s\n\r", PROGRAM_NAME);
  od_printf("`dark green`  [`bright green`U`dark green`] Uninstall %s\n\r", PROGRAM_NAME);
  od_printf("`dark green`  [`bright green`Q`dark green`] Quit Configuration");
}

void Flip(char* setting) { *setting = *setting == 'Y' ? 'N' : 'Y'; }

char NextMultitasker(char m) {
  switch (m) {
    case 'O': return 'D';
    case 'D': return 'W';
    case 'W': return 'N';
    default: return 'O';
  }
}

void EnterHostDirectory(ConfigSettings* s) {
  od_printf("`bright green`Enter the Yolm Directory: `yellow`");
  SecondPromptLine();
  char typed[HOST_DIR_INPUT_MAX + 1] = "";
  od_input_str(typed, HOST_DIR_INPUT_MAX, 0x20, 0x7F);
  // The input length keeps the stored text within the field.
  StoreHostDirectory(typed, s->host_dir, sizeof s->host_dir);
}

// The entry line for this board; false (after telling the sysop) when the
// paths make it longer than the add-on list takes.
bool EntryLine(const ConfigSettings& s, char* line, size_t size, const char* verb) {
  if (BuildInstallLine(line, size, doorpath, executable, s.host_dir, s.major_bbs == 'Y'))
    return true;
  od_printf("`bright red`The module and Yolm directories are too long for 3RDPARTY.DAT.\n\r");
  SecondPromptLine();
  od_printf("Didn't %s %s, Hit any key\n\r", verb, PROGRAM_NAME);
  WaitKey();
  return false;
}

void Install(ConfigSettings* s) {
  char line[THIRD_PARTY_LINE_MAX + 1];
  if (!EntryLine(*s, line, sizeof line, "install")) return;
  char path[256];
  bool have_path = ThirdPartyPath(path, sizeof path, s->host_dir);
  if (!have_path || InstallThirdPartyEntry(path, line, description) != 0) {
    od_printf("`bright red`Unable to open %s.\n\r", have_path ? path : s->host_dir);
    SecondPromptLine();
    od_printf("Didn't install %s, Hit any key\n\r", PROGRAM_NAME);
    WaitKey();
    return;
  }
  snprintf(s->marker, sizeof s->marker, ";TRUE");
  od_printf("`bright red`%s has been installed!\n\r", PROGRAM_NAME);
  SecondPromptLine();
  od_printf("Hit a key\n\r");
  WaitKey();
}

void Uninstall(ConfigSettings* s) {
  char line[THIRD_PARTY_LINE_MAX + 1];
  if (!EntryLine(*s, line, sizeof line, "uninstall")) return;
  char path[256];
  bool have_path = ThirdPartyPath(path, sizeof path, s->host_dir);
  UninstallResult result =
      have_path ? UninstallThirdPartyEntry(path, line) : UninstallResult::kOpenFailed;
  switch (result) {
    case UninstallResult::kOpenFailed:
      od_printf("`bright red`Unable to open %s.\n\r", have_path ? path : s->host_dir);
      SecondPromptLine();
      od_printf("Didn't uninstall %s, Press any key\n\r", PROGRAM_NAME);
      break;
    case UninstallResult::kTooLarge:
    case UninstallResult::kTooLargeLater:
      od_printf(result == UninstallResult::kTooLarge
                    ? "`bright red`Insufficient memory available to load 3RDPARTY.DAT file.\n\r"
                    : "`bright red`Insufficient memory available to load remainder of "
                      "3RDPARTY.DAT.\n\r");
      SecondPromptLine();
      od_printf("Didn't uninstall IGM.\n\rHit a key\n\r");
      break;
    case UninstallResult::kWriteFailed:
      od_printf("`bright red`Unable to open %s.\n\r", path);
      SecondPromptLine();
      od_printf("Didn't uninstall %s\n\r", PROGRAM_NAME);
      break;
    case UninstallResult::kRemoved:
      snprintf(s->marker, sizeof s->marker, ";FALSE");
      od_printf("`bright red`%s has been uninstalled!\n\r", PROGRAM_NAME);
      SecondPromptLine();
      od_printf("Hit a key\n\r");
      break;
  }
  WaitKey();
}

[[noreturn]] void Quit(const ConfigSettings& s) {
  od_printf("`green`Save any changes (Choose `bright green`Y`green` if you Installed or "
            "Uninstalled)? (`bright green`Y`green`/`bright green`N`green`) ");
  if (od_get_answer("YN") == 'Y' && WriteConfigFile(configfile, s) != 0) {
    od_printf("\n\r`bright red`Unable to write %s; the old file is unchanged.\n\r", configfile);
    SecondPromptLine();
    od_printf("Hit a key\n\r");
    WaitKey();
    od_exit(1, false);
  }
  od_exit(0, false);
}

void StartLocalKit() {
  od_control.baud = 0;
  od_control.user_ansi = true;
  od_control.user_avatar = false;
  od_control.user_rip = false;
  od_control.user_timelimit = kConfigMinutes;
  od_control.od_before_exit = nullptr;
  od_control.od_config_function = nullptr;
  od_control.od_no_file_func = nullptr;
  od_control.od_disable_dropfile = true;
  od_control.od_info_type = 9;
  snprintf(od_control.od_config_filename, sizeof od_control.od_config_filename, "%s", configfile);
  snprintf(od_control.od_help_text2, sizeof od_control.od_help_text2, "%s",
           "Configuring Vorna's Boardinghouse - pick an item, Q to save and quit");
  od_control.od_colour_char = false;
  od_control.od_page_pausing = false;
  memcpy(od_control.od_box_chars, kBoxChars, sizeof kBoxChars);
  od_init();
  od_control.od_inactivity = 0;
}

}  // namespace

void Config() {
  StartLocalKit();
  ConfigSettings s;
  ReadConfigFile(configfile, &s);

  for (;;) {
    ShowMenu(s);
    char key = od_get_answer("1234567890IUQ");
    if (Graphics()) {
      OpenMessageBox();
    } else {
      od_printf("\n\r");
    }
    switch (key) {
      case '1':
        od_printf("`bright green`Enter the SysOp Name: `yellow`");
        od_input_str(s.sysop_name, 80, 0x20, 0x7F);
        break;
      case '2':
        od_printf("`bright green`Enter the BBS Name: `yellow`");
        od_input_str(s.board_name, 80, 0x20, 0x7F);
        break;
      case '3': EnterHostDirectory(&s); break;
      case '4': Flip(&s.logging); break;
      case '5':
        od_printf("`bright green`Enter the Total Number of Nodes: `yellow`");
        od_input_str(s.nodes, 4, '0', '9');
        break;
      case '6':
        od_printf("`bright green`Enter the Total Number of NPCs to be alive at once: `yellow`");
        od_input_str(s.total_npcs, 4, '0', '9');
        break;
      case '7': Flip(&s.show_uninstalled); break;
      case '8': Flip(&s.major_bbs); break;
      case '9':
        od_printf("`bright green`Higher poll times reduce CPU usage (0 - wait for user input)`yellow`");
        SecondPromptLine();
        od_printf("`bright green`Enter poll time in milliseconds (50 default): `yellow`");
        od_input_str(s.poll_time, 10, '0', '9');
        break;
      case '0': s.multitasker = NextMultitasker(s.multitasker); break;
      case 'I': Install(&s); break;
      case 'U': Uninstall(&s); break;
      case 'Q': Quit(s);
    }
  }
}
