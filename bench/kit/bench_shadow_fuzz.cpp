// The long differential fuzz of the kit's output path against libvterm:
// random ANSI text and sequences through the kit to a UTF-8 console and
// through the reference terminal, every cell and the cursor compared after
// every piece.  Prints the pieces, bytes and speed, and any difference.
//
//   bench_shadow_fuzz [seeds] [pieces-per-seed]
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "ansi_fuzz.h"

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? atoi(argv[1]) : 20;
  const long pieces = argc > 2 ? atol(argv[2]) : 50000;
  timespec t0{}, t1{};
  clock_gettime(CLOCK_MONOTONIC, &t0);
  long total = 0, in = 0, out = 0;
  int differing = 0;
  for (int seed = 1000; seed < 1000 + seeds; ++seed) {
    FuzzResult r = RunShadowFuzz(static_cast<uint32_t>(seed), pieces, 1);
    total += r.pieces;
    in += r.bytes_in;
    out += r.bytes_out;
    if (!r.difference.empty()) {
      ++differing;
      printf("seed %d: after %ld pieces: %s\n", seed, r.pieces, r.difference.c_str());
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &t1);
  double secs = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
  printf("shadow fuzz: %d seeds, %ld pieces, %ld bytes in, %ld bytes out, %.1f s (%.0f pieces/s)\n",
         seeds, total, in, out, secs, static_cast<double>(total) / secs);
  printf("seeds with a cell or cursor difference: %d\n", differing);
  return differing == 0 ? 0 : 1;
}
