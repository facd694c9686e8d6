// The boardinghouse's scratch state for this run (see house_state.h); every
// value starts at 0 when the module starts.
#include "places/house_state.h"

int16_t room = 0;
int16_t drink_count = 0;
int16_t eaten = 0;
uint8_t offered = 0;
uint8_t offers = 0;
int16_t opened_doors = 0;

void ResetHouseState() {
  room = drink_count = eaten = opened_doors = 0;
  offered = offers = 0;
}
