// The boardinghouse's scratch state for this run: the door upstairs where
// something waits, the drinks and meal of this visit, the job and the doors.
#pragma once

#include <cstdint>

extern int16_t room;          // door 1..6 where the rented room or the customer waits; 0 none
extern int16_t drink_count;   // drinks served during this visit to the house
extern int16_t eaten;         // 1 once a meal was served during this visit
extern uint8_t offered;       // 1 while a job from madame Vorna is open
extern uint8_t offers;        // customers met during this run
extern int16_t opened_doors;  // doors opened upstairs during this run (not the customer's)

// Back to the state of a fresh process.  For test fixtures.
void ResetHouseState();
