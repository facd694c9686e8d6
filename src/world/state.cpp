// Definitions of the shared world's state of this visit; zero until a caller
// sets them.
#include "world/state.h"

int16_t opponent_node;

void ResetWorldState() { opponent_node = 0; }
