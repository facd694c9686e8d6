// The module's random numbers: one 15-bit generator, seeded from the time or
// from VORNAS_SEED, and the two draws every game uses.
#pragma once

#include <cstdint>

// Seeds the generator: VORNAS_SEED when set, else the current time.
void seed_random();

// Next raw value, 0..32767 (the C standard's sample generator).
int vornas_rand();
void vornas_srand(unsigned seed);

// Uniform integers 0..n inclusive, as the original drew them; 0 for n < 0.
int16_t g_rand(int16_t n);
int32_t l_rand(int32_t n);
