// The growth formulas of generated characters: numbers that grow
// exponentially with an exponent drawn around the level.
#pragma once

#include <cstdint>

// The exponent's random part: g_rand(40) / 100, 0.00 to 0.40.
float GrowthJitter();

// The formulas for exponent `x`, each truncated toward zero and saturated
// into its field.  A 16-bit value that comes out negative becomes 32000 plus
// g_rand(2500), held at 32767.
int16_t GrowMaxHitPoints(float x);
int16_t GrowDefense(float x);  // also strength, drawn separately
int32_t GrowExperience(float x);
int32_t GrowGold(float x);

// Gives a generated character or monster the numbers of exponent `x`:
// maximum hit points (and full health), defense, strength, experience and
// gold, the 16-bit ones drawn in that order.
template <class Record>
void GrowNumbers(Record& r, float x) {
  r.max_hit_points = GrowMaxHitPoints(x);
  r.hit_points = r.max_hit_points;
  r.defense = GrowDefense(x);
  r.strength = GrowDefense(x);
  r.experience = GrowExperience(x);
  r.gold = GrowGold(x);
}

// A 16-bit field from a wide value: negative becomes 32000 + g_rand(2500),
// too large saturates.
int16_t GrownField16(double value);
