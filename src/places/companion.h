// A companion upstairs: the one who knocks behind a door opened by chance,
// what the caller may offer her, and the balcony of her room.
#pragma once

#include <cstdint>

// A companion knocks: 1 when the caller jumped from the balcony, else 0.
int16_t GirlVisit();

// Carrying the companion to bed; `seduced` set to 1 on success.  1 when she
// ran off, else 0.
int16_t CarryGirl(int16_t& seduced);

// Flowers for the companion, from inventory slot `slot`.
void GiveGirlFlowers(int16_t slot);

// Offering gold for her services.
void OfferGold();

// The balcony: 1 when the caller jumped, else 0.
int16_t Balcony();

// Hit points raised by a random 0..(maximum - hit points).
void RestUp();

// The four lines of an evening with a working companion.
void PrintLovemaking();
