// The rooms upstairs: the hallway's six doors, the companion madame Vorna
// arranged, the customer of a job, and the doors opened by chance.
#pragma once

#include <cstdint>

// The hallway: 1 when the caller left the house (the balcony), else 0.
int16_t Upstairs();

// Opens door `key` ('1' to '6'): 1 when the caller left the house, else 0.
int16_t PickRoom(char key);

// The arranged companion behind door `room`.
void FindGirl();

// One of the twelve wrong rooms.
void WrongRoom();
