// Differential fuzzing of the kit's output path: random ANSI.SYS text and
// sequences (and the ones terminals know beyond it) go through the kit to a
// UTF-8 console and through libvterm; the two screens must never part.
#pragma once

#include <cstdint>
#include <random>
#include <string>

// One random piece of output: text, a control, a sequence or a broken one.
std::string FuzzPiece(std::mt19937& gen);

struct FuzzResult {
  std::string difference;  // the first cell or cursor that differed; "" when none
  std::string sample;      // the pieces since the last check when it differed
  std::string last_output;  // what the kit sent since the check before
  long pieces = 0;         // pieces sent
  long bytes_in = 0;       // bytes given to the kit
  long bytes_out = 0;      // bytes the kit sent to the console
};

// Sends `pieces` random pieces from `seed` through the kit (an ANSI caller on
// a UTF-8 console, output into a pipe) and the same output to libvterm,
// comparing every cell and the cursor after every `check_every` pieces.  Stops
// at the first difference.  Resets the kit's control record and screen.
FuzzResult RunShadowFuzz(uint32_t seed, long pieces, int check_every);

// Sends `bytes` through the kit's output path (an ANSI caller on a UTF-8
// console, from a blank screen) and the kit's output through libvterm;
// returns the first difference between the terminal and the shadow ("" when
// none), or what the terminal refused.
std::string KitVersusTerminal(const std::string& bytes);
