// The growth formulas of generated characters, computed in double precision
// and clamped before conversion.
#include "combat/growth.h"

#include <cmath>

#include "host/saturate.h"
#include "host/random.h"

float GrowthJitter() { return static_cast<float>(g_rand(40)) / 100.0f; }

int16_t GrownField16(double value) {
  const int64_t v = TruncWide(value);
  if (v < 0) return Sat16(32000 + g_rand(2500));  // held at the top of the field
  return Sat16(v);
}

int16_t GrowMaxHitPoints(float x) {
  return GrownField16(6.0845212284 * std::exp(0.569215969839 * x));
}

int16_t GrowDefense(float x) {
  return GrownField16(5.05128930585 * std::exp(0.502844675667 * x));
}

int32_t GrowExperience(float x) {
  return Sat32(TruncWide(2.17653674455 * std::exp(0.876581006215 * x)));
}

int32_t GrowGold(float x) { return Sat32(TruncWide(61.1458701501 * std::exp(0.721893902198 * x))); }
