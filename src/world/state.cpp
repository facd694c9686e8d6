// Definitions of the shared world's state of this visit; zero until a caller
// sets them.
#include "world/state.h"

#include <cstring>
#include <initializer_list>

int16_t opponent_node;
char opp_name[21];
char line1[120], line2[120], line3[120];
char act1[120], act2[120], act3[120];
uint8_t echo;
unsigned char screen[OD_SCREEN_BUFFER_SIZE];

int OwnNode() { return od_control.od_node; }

void ResetWorldState() {
  opponent_node = 0;
  std::memset(opp_name, 0, sizeof opp_name);
  for (char* line : {line1, line2, line3, act1, act2, act3}) std::memset(line, 0, 120);
  echo = 0;
  std::memset(screen, 0, sizeof screen);
}
