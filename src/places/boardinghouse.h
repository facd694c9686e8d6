// The boardinghouse's ground floor: the lobby, the basement and a fight
// picked with a patron.
#pragma once

#include <cstdint>

// The lobby until the caller leaves; called from the trail menu.
void Boardinghouse();

// The basement: 0 when the caller left by the back way, 1 when he goes back up.
int16_t Downstairs();

// Picking a fight with a patron.
void PickAFight();
