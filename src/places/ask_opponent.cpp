// The prompt for another character's name or number, shared by Minerva's
// services and the companion's.
#include "places/ask_opponent.h"

#include <strings.h>

#include "kit/od.h"
#include "ui/info_screens.h"
#include "world/telegram.h"

bool AskForOpponent(const char* prompt, char* line, int list_which, const char* quit_word) {
  const char quit_letter[2] = {quit_word[0], '\0'};
  for (;;) {
    od_print_own(prompt);
    od_input_str(line, 20, 32, 127);
    if (strcasecmp(line, "List") == 0 || strcasecmp(line, "L") == 0) {
      ShowPlayersList(list_which);
      continue;
    }
    if (line[0] == '\0' || strcasecmp(line, quit_word) == 0 || strcasecmp(line, quit_letter) == 0)
      return false;
    if (CheckInput(line, 0, 0) == 0) return true;
    od_printf("\n\r");
  }
}
