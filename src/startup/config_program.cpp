// The configuration program's screens: the settings menu, the prompts for each
// item, install and uninstall messages, and the save question at the end.
#include "startup/config_program.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/od.h"
#include "kit/wire.h"
#include "startup/config_entry.h"
#include "startup/config_file.h"
#include "host/state.h"
#include "startup/state.h"
#include "ui/screens.h"
#include "startup/third_party.h"

namespace {

// Single lines top and left, double lines right and bottom (CP437).
constexpr char kBoxChars[8] = {'\xDA', '\xC4', '\xB7', '\xB3', '\xD4', '\xBC', '\xCD', '\xBA'};

// The message box: its first text row (hints), the prompt row below it, the
// column texts start at and the last column inside the border.
constexpr int kHintRow = 13;
constexpr int kPromptRow = 14;
constexpr int kPromptCol = 7;
constexpr int kBoxLastCol = 74;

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

// Where a field starts that follows `prompt` (colour names aside) on the
// first prompt row of the message box.
int FieldColumn(const char* prompt) { return kPromptCol + static_cast<int>(strlen(prompt)); }

// A field from `col` to the box's right edge.
int FieldWidth(int col) { return kBoxLastCol - col + 1; }

void EnterText(const char* prompt, char* field, size_t field_size) {
  od_printf("`bright green`%s`yellow`", prompt);
  int col = FieldColumn(prompt);
  char typed[128];
  int max = static_cast<int>(field_size) - 1;
  if (max > static_cast<int>(sizeof typed) - 1) max = sizeof typed - 1;
  if (BoxEntry(typed, max, kPromptRow, col, FieldWidth(col), EntryChars::kText))
    memcpy(field, typed, strlen(typed) + 1);  // at most field_size - 1 characters
}

void EnterNumber(const char* prompt, char* field, size_t field_size, long min, long max) {
  od_printf("`bright green`%s`yellow`", prompt);
  NumberEntry(field, field_size, min, max, kPromptRow, FieldColumn(prompt), kHintRow);
}

void EnterHostDirectory(ConfigSettings* s) {
  od_printf("`bright green`Enter the Yolm Directory: `yellow`");
  SecondPromptLine();
  char typed[HOST_DIR_INPUT_MAX + 1] = "";
  // Enter alone keeps the directory; the input length keeps the stored text
  // within the field.
  if (BoxEntry(typed, HOST_DIR_INPUT_MAX, kPromptRow + 1, kPromptCol,
               FieldWidth(kPromptCol), EntryChars::kPath))
    StoreHostDirectory(typed, s->host_dir, sizeof s->host_dir);
}

// What is wrong with a directory the entry line names, or nullptr.
const char* DirectoryProblem(const char* dir) {
  if (strchr(dir, ' ') != nullptr) return "holds a blank: ";
  std::string path(dir);
  for (char& c : path)
    if (c == '\\') c = '/';
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "does not exist: ";
  return nullptr;
}

// The cells `text` takes on the screen: colour names aside.
size_t VisibleLength(const std::string& text) {
  size_t n = 0;
  bool in_colour = false;
  for (char c : text) {
    if (c == '`')
      in_colour = !in_colour;
    else if (!in_colour)
      ++n;
  }
  return n;
}

struct BoxRow {
  std::string text, detail;
};

// A warning and the whole path it is about: the path goes on in the rows
// below when it does not fit beside the text.
void AddWarning(std::vector<BoxRow>* rows, const std::string& text, const std::string& path) {
  const size_t width = kBoxLastCol - kPromptCol + 1;
  const size_t used = VisibleLength(text);
  const size_t room = used < width ? width - used : 0;
  rows->push_back({text, path.substr(0, room)});
  for (size_t at = room; at < path.size(); at += width)
    rows->push_back({"`bright red`", path.substr(at, width)});
}

// Before installing: warns of a directory in the entry line that does not
// exist or holds blanks, and asks whether to go on.  True to install.  The
// message box grows upward when the warnings need more rows.
bool DirectoriesLookRight(const ConfigSettings& s) {
  const char* host = DirectoryProblem(s.host_dir);
  const char* module = DirectoryProblem(doorpath);
  if (host == nullptr && module == nullptr) return true;
  std::vector<BoxRow> rows;
  if (host != nullptr) AddWarning(&rows, std::string("`bright red`The Yolm Directory ") + host, s.host_dir);
  if (module != nullptr)
    AddWarning(&rows, std::string("`bright red`The module's directory ") + module, doorpath);
  int row = kHintRow;
  if (Graphics()) {
    const int top = std::min(12, 15 - static_cast<int>(rows.size()) - 1);
    od_draw_box(5, top, 75, 16);
    for (int r = top + 1; r <= 15; ++r) {
      od_set_cursor(r, 6);
      od_repeat(' ', 69);
    }
    row = top + 1;
  }
  for (const BoxRow& r : rows) BoxLine(row++, r.text.c_str(), r.detail.c_str());
  BoxLine(row, "`green`Install anyway? (`bright green`Y`green`/`bright green`N`green`) ");
  bool go = od_get_answer("YN") == 'Y';
  OpenMessageBox();
  return go;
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
  if (!DirectoriesLookRight(*s)) {
    od_printf("Didn't install %s, Hit any key\n\r", PROGRAM_NAME);
    WaitKey();
    return;
  }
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

// Saves on Y.  A save that fails says why inside the box and leaves the old
// file; either way the program ends with code 0, as a configuration run does.
[[noreturn]] void Quit(const ConfigSettings& s) {
  od_printf("`green`Save any changes (Choose `bright green`Y`green` if you Installed or "
            "Uninstalled)? (`bright green`Y`green`/`bright green`N`green`) ");
  bool save = od_get_answer("YN") == 'Y';
  if (save && WriteConfigFile(configfile, s) != 0) {
    int error = errno;
    OpenMessageBox();
    BoxLine(kHintRow, "`bright red`Not saved; the old file is unchanged: ", configfile);
    std::string why = error == EPERM ? "its owner can't be kept; run CONFIG as the owner or root"
                                     : strerror(error);
    BoxLine(kPromptRow, "`bright red`", why.c_str());
    BoxLine(kPromptRow + 1, "`green`Hit a key");
    WaitKey();
    od_clr_scr();
    od_printf("`bright red`%s was not saved.\n\r", configfile);
    od_exit(0, false);
  }
  od_clr_scr();
  if (save)
    od_printf("`bright green`Saved %s\n\r", configfile);
  else
    od_printf("`green`Nothing saved; %s is unchanged.\n\r", configfile);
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
  // The editor runs on the sysop's own console, whatever the callers get.
  od_control.od_charset = OdCharset::Auto;
  wire_configure();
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
      case '1': EnterText("Enter the SysOp Name: ", s.sysop_name, sizeof s.sysop_name); break;
      case '2': EnterText("Enter the BBS Name: ", s.board_name, sizeof s.board_name); break;
      case '3': EnterHostDirectory(&s); break;
      case '4': Flip(&s.logging); break;
      case '5':
        EnterNumber("Enter the Total Number of Nodes: ", s.nodes, sizeof s.nodes,
                    CONFIG_NODES_MIN, CONFIG_NODES_MAX);
        break;
      case '6':
        EnterNumber("Enter the Total Number of NPCs to be alive at once: ", s.total_npcs,
                    sizeof s.total_npcs, CONFIG_NPCS_MIN, CONFIG_NPCS_MAX);
        break;
      case '7': Flip(&s.show_uninstalled); break;
      case '8': Flip(&s.major_bbs); break;
      case '9':
        od_printf("`bright green`Higher poll times reduce CPU usage (0 - wait for user input)`yellow`");
        SecondPromptLine();
        od_printf("`bright green`Enter poll time in milliseconds (50 default): `yellow`");
        NumberEntry(s.poll_time, sizeof s.poll_time, CONFIG_POLL_MIN, CONFIG_POLL_MAX,
                    kPromptRow + 1,
                    FieldColumn("Enter poll time in milliseconds (50 default): "), kHintRow);
        break;
      case '0': s.multitasker = NextMultitasker(s.multitasker); break;
      case 'I': Install(&s); break;
      case 'U': Uninstall(&s); break;
      case 'Q': Quit(s);
    }
  }
}
