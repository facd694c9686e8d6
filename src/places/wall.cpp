// The wall in the basement: shows the sayings of VORNWALL.DAT over the wall's
// picture and lets the caller add one of his own (the file is wall_file.h's).
#include "places/wall.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/state.h"
#include "kit/od.h"
#include "places/wall_file.h"
#include "host/random.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// Colours a saying is drawn in, by a draw of 0..15.
const char* const kSayingColours[16] = {
    "`bright green`", "`bright red`",  "`bright white`",  "`bright cyan`",
    "`bright blue`",  "`bright yellow`", "`cyan`",         "`green`",
    "`bright black`", "`white`",       "`yellow`",        "`red`",
    "`blue`",         "`white`",       "`magenta`",       "`bright magenta`",
};
const char* const kNewSayingColour = "`Bright Cyan`";

// Windows of the wall's dialogues.
constexpr unsigned char kBorder = 9, kTitle = 11, kInside = 0, kTextAttr = 3;

bool Graphics() { return od_control.user_ansi || od_control.user_rip; }

// Slot 0 holds the caller's new saying, slots 1 to 20 the file's records.
struct WallView {
  char slots[WALL_RECORDS + 1][WALL_RECORD_SIZE];
  int rows[WALL_RECORDS + 1];
};

// A screen row 1..20 that none of slots 0..last has taken.
int FreeRow(const WallView& wall, int last) {
  for (;;) {
    int row = g_rand(19) + 1;
    bool taken = false;
    for (int i = 0; i <= last; ++i) taken = taken || wall.rows[i] == row;
    if (!taken) return row;
  }
}

// Draws one saying: at a free row and a random column with graphics, else as
// a line of its own.  The saying is outside text: never a format.
void ShowSaying(WallView& wall, int slot, int last_checked, const char* colour) {
  const char* saying = wall.slots[slot];
  if (Graphics()) {
    wall.rows[slot] = FreeRow(wall, last_checked);
    int length = static_cast<int>(std::strlen(saying));
    int col = g_rand(static_cast<int16_t>(73 - length)) + 1;
    od_set_cursor(wall.rows[slot], col);
    od_printf("%s", colour);
    od_print_text(saying);
  } else {
    od_printf("%s", colour);
    od_print_text(saying);
    od_printf("\n\r");
  }
}

void ReportError(const char* format, const std::string& path) {
  g_clr_scr();
  od_printf(format, path.c_str());
  Pause();
}

// Asks whether the caller adds a saying; true on Y.
bool AsksToAdd() {
  void* window = nullptr;
  if (Graphics()) {
    window = od_window_create(3, 21, 72, 23, "Add your own saying?", kBorder, kTitle, kInside, 0);
    od_set_cursor(22, 4);
    od_set_attrib(kTextAttr);
  }
  od_printf("`cyan`Do you wish to add your own words of wisdom (`bright cyan`y`cyan`/`bright cyan`N`cyan`)? ");
  char key = GetMenu();
  if (window != nullptr) {
    od_window_remove(window);
  } else {
    od_printf("\n\r");
  }
  return key == 'Y';
}

void AddSaying(WallView& wall, const std::string& path) {
  void* window = nullptr;
  if (Graphics()) {
    window = od_window_create(1, 21, 75, 23, "Enter your saying now", kBorder, kTitle, kInside, 0);
    od_set_attrib(kTextAttr);
    od_set_cursor(22, 3);
  } else {
    od_printf("`cyan`Enter your saying now:\n\r ");
  }
  char line[WALL_RECORD_SIZE] = {};
  od_input_str(line, WALL_RECORD_SIZE - 1, 32, 127);
  if (window != nullptr) od_window_remove(window);

  // An empty line, or one of no more than twenty spaces, adds nothing.
  if (strcasecmp(line, "                    ") <= 0) return;
  std::memcpy(wall.slots[0], line, sizeof line);
  if (Graphics()) {
    // Slots 0..19 only: the new saying takes the row of the one falling off.
    ShowSaying(wall, 0, WALL_RECORDS - 1, kNewSayingColour);
  } else {
    od_printf("\n\r");
    ShowSaying(wall, 0, WALL_RECORDS - 1, kNewSayingColour);
  }
  WallRecords written;
  const int added = AddWallSaying(path.c_str(), line, written);
  if (added == -2) ReportError("`bright red`Error opening %s for reading\n\r", path);
  if (added == -1) ReportError("`bright red`Error opening %s for writing\n\r", path);
}

void Finish() {
  if (!Graphics()) {
    Pause();
    return;
  }
  void* window = od_window_create(4, 21, 72, 23, "Continue...", kBorder, kTitle, kInside, 0);
  od_set_cursor(22, 23);
  od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  od_get_key(true);
  if (window != nullptr) od_window_remove(window);
}

}  // namespace

void ExamineWall() {
  WallView wall = {};
  g_clr_scr();
  const std::string path = std::string(doorpath) + WALL_FILE_NAME;

  WallRecords records;
  if (LoadWall(path.c_str(), records) == WallLoad::CannotOpen) {
    ReportError("`bright red`Error opening %s\n\r", path);
  }
  std::memcpy(wall.slots[1], records, sizeof records);

  g_send_file("VORN0026");
  for (int slot = 1; slot <= WALL_RECORDS; ++slot) {
    const char* colour = kSayingColours[g_rand(15)];
    ShowSaying(wall, slot, WALL_RECORDS, colour);
  }
  if (AsksToAdd()) AddSaying(wall, path);
  Finish();
}
