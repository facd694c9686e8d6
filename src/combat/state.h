// The fight rules' state of this visit: the death settings start-up sets and
// the spell effects in force.
#pragma once

#include <cstdint>

extern int16_t exit_on_death;      // 1: the death check ends the visit on a death
extern uint8_t max_resurrections;  // resurrections allowed per day; 255 unlimited
// Three spell effects as (bonus, minutes left when cast) pairs: pair 0 adds to
// defense, pair 1 to strength, pair 2 to hit_points.
extern int16_t spell[6];

// Back to the state of a fresh process.  For test fixtures.
void ResetCombatState();
