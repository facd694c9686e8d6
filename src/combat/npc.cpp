// Non-player characters and monsters.  The population keeper is not built yet:
// this seam leaves NPC.DAT as it is.
#include "combat/npc.h"

void InitNPC() {}
