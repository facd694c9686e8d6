// The flower bed outside the boardinghouse and its keeper Garmond: bribing
// him, grabbing flowers and running, facing him, and his fight.
#pragma once

#include <cstdint>

// The flower bed's menu; returns to the trail.
void GatherFlowers();

// The scene in which the caller faces Garmond; returns to the flower bed.
void Garmond();

// Builds Garmond in `opponent` from the caller's own record and runs the
// fight with `first_strike` as its first-strike range.  The fight's result
// unchanged: 1 Garmond killed, 0 the caller died, -1 the caller ran away.
// The caller's record is not written here.
int16_t FightGarmond(int16_t first_strike);
