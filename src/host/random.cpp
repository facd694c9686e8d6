// The module's one random generator (the C standard's 15-bit sample generator)
// and the g_rand/l_rand draws built on it.
#include "host/random.h"

#include <cstdlib>
#include <ctime>

namespace {
unsigned long next_value = 1;
}

void vornas_srand(unsigned seed) { next_value = seed; }

int vornas_rand() {
  next_value = next_value * 1103515245UL + 12345UL;
  return static_cast<int>((next_value / 65536UL) % 32768UL);
}

void seed_random() {
  const char* fixed = std::getenv("VORNAS_SEED");
  if (fixed != nullptr && *fixed != '\0') {
    vornas_srand(static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)));
  } else {
    vornas_srand(static_cast<unsigned>(std::time(nullptr)));
  }
}

// r / 32767 * (n + 1) in single precision, truncated, never above n.  A
// range below 0 still takes its draw and gives 0.
int16_t g_rand(int16_t n) {
  float f = static_cast<float>(vornas_rand()) / 32767.0f * static_cast<float>(n + 1);
  int32_t v = static_cast<int32_t>(f);
  if (v > n) v = n;
  if (n < 0) v = 0;
  return static_cast<int16_t>(v);
}

int32_t l_rand(int32_t n) {
  float f = static_cast<float>(vornas_rand()) / 32767.0f * (static_cast<float>(n) + 1.0f);
  int64_t v = static_cast<int64_t>(f);
  if (v > n) v = n;
  if (n < 0) v = 0;
  return static_cast<int32_t>(v);
}
