// The three "press any key" pauses: 25 blanks, the prompt, any key.
// pausebottom ends no line, for the last row of a screen.
#include "kit/od.h"
#include "ui/menus.h"

void Pause() {
  od_repeat(' ', 25);
  od_printf("`dark green`< `bright green`Press any key to continue`dark green` >");
  od_get_key(true);
  od_printf("\n\r");
}

// For the last screen line: no line end after the key, so nothing scrolls.
void pausebottom() {
  od_repeat(' ', 25);
  od_printf("`dark green`< `bright green`Press any key to continue`dark green` >");
  od_get_key(true);
}

void BluePause() {
  od_repeat(' ', 25);
  od_printf("`dark cyan`< `bright cyan`Press any key to continue`dark cyan` >");
  od_get_key(true);
  od_printf("\n\r");
}
