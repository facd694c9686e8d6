// Madame Vorna in the parlor: renting a room, the gift of flowers, taking a
// job with her, and her answers from the help file.
#pragma once

#include <cstdint>

// Her menu; returns to the parlor.
void Madame();

// Rents a room: bargain 0 at the room price with her own offer and question,
// 1 at the bargain price after the flowers' offer (the question already shown).
void PayForRoom(int bargain);

// The gift of the flowers in inventory slot `slot`.
void GiveVornaFlowers(int16_t slot);

// Taking a job serving customers upstairs.
void OfferServices();

// Questions and answers.
void QuestionVorna();
