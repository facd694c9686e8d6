// The flower bed outside the boardinghouse and its keeper Garmond: bribing
// him, grabbing flowers and running, facing him, and his fight.
#pragma once

#include <cstdint>

// The flower bed's menu; returns to the trail.
void GatherFlowers();

// The scene in which the caller faces Garmond; returns to the flower bed.
void Garmond();

