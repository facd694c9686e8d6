// Definitions of the fight rules' state; zero until start-up sets the death
// settings and a spell is cast.
#include "combat/state.h"

#include <cstring>

int16_t exit_on_death;
uint8_t max_resurrections;
int16_t spell[6];

void ResetCombatState() {
  exit_on_death = 0;
  max_resurrections = 0;
  std::memset(spell, 0, sizeof spell);
}
