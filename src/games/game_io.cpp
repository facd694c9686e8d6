// The games' windows, press-any-key line and digit input, on the door kit.
#include "games/game_io.h"

#include <cassert>
#include <cctype>
#include <cstdlib>

#include "kit/od.h"

bool GameGraphics() { return od_control.user_ansi || od_control.user_rip; }

void* GameWindow(int top, int bottom, const char* title) {
  void* window = od_window_create(5, top, 75, bottom, title, 9, 11, 0, 0);
  od_set_attrib(3);
  return window;
}

void KeyLine(int row) {
  od_set_cursor(row, 26);
  od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  od_get_key(true);
}

int64_t ReadDigits(int max_digits) {
  assert(max_digits > 0 && max_digits <= 18);
  char line[20] = {};
  od_input_str(line, max_digits, '0', '9');
  return std::strtoll(line, nullptr, 10);
}

char ZeroBetChoice(const char* title, const char* refused) {
  void* window = nullptr;
  if (GameGraphics()) {
    window = GameWindow(20, 23, title);
    od_set_cursor(21, 7);
    od_printf("You may not %shave a bet of `bright cyan`0`cyan` gold.", refused);
    od_set_cursor(22, 7);
  } else {
    od_printf("You may not %shave a bet of `bright cyan`0`cyan` gold.\n\r", refused);
  }
  od_printf("`bright cyan`B`cyan`)et again or `bright cyan`L`cyan`)eave the game? `bright cyan`");
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(od_get_key(true))));
  if (window != nullptr) {
    od_window_remove(window);
  } else {
    od_printf("\n\r");
  }
  return key;
}
