// The three "press any key" pauses: 25 blanks, the prompt, any key.
// pausebottom ends no line, for the last row of a screen.
#include "kit/od.h"
#include "ui/menus.h"

namespace {

void PressAnyKey(bool cyan, bool line_end) {
  od_repeat(' ', 25);
  if (cyan)
    od_printf("`dark cyan`< `bright cyan`Press any key to continue`dark cyan` >");
  else
    od_printf("`dark green`< `bright green`Press any key to continue`dark green` >");
  od_get_key(true);
  if (line_end) od_printf("\n\r");
}

}  // namespace

void Pause() { PressAnyKey(false, true); }

// For the last screen line: no line end after the key, so nothing scrolls.
void pausebottom() { PressAnyKey(false, false); }

void BluePause() { PressAnyKey(true, true); }
