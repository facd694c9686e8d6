// Crash sweeps and hang-up checks for paid actions played through the
// terminal: the process is stopped dead at its 1st, 2nd, 3rd... write and the
// money on disk is checked against what the caller was shown.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/terminal.h"

// What a paid action showed the caller, read off the screen by its script.
struct Shown {
  bool result = false;    // the outcome reached the screen
  int64_t caller = 0;     // change of the caller's gold + bank he was told of
  int64_t opponents = 0;  // change of the non-player characters' gold + bank, all together
  int64_t ledger = 0;     // change of the gypsy's ledger gold
};

// One row of the sweep: a paid action, the board it is played on, and the
// script that plays it.  To add a purchase or a service, add a row like the
// games' rows in tests/games/crash_sweep_test.cpp (with your own driver and
// board), and call SweepCrashes and CheckHangUpEqualsWatching on it.
struct PaidAction {
  std::string name;
  std::string driver;              // the program run in the pty; the board
  std::vector<std::string> args;   // directory is passed before these
  // Arguments added for the sweep's many runs only (a driver's switch that
  // skips the animations' waits, say); the hang-up check runs without them.
  std::vector<std::string> sweep_args;
  std::function<void(const std::string& dir)> make_board;  // fills the empty board directory
  // Plays the action to its end from the first screen; returns what the
  // screen showed.  The program may die at any moment (the sweep stops it):
  // the script then gives up quietly and returns what it saw so far.
  std::function<Shown(Terminal&)> play;
  // Text on the screen once the outcome is decided and being shown (the
  // fight, the draw, the reveal): the hang-up check drops the line there.
  std::string show_starts;
  int show_count = 1;  // ...the show_count-th time it appears
  // The board's money files, relative to the board directory: the caller is
  // record 0 of the player file.
  std::string player_file = "PLAYER.DAT";
  std::string npc_file = "NPC.DAT";
  std::string ledger_file = "GYPSY.DAT";
};

// gtest prints a row by its name.
inline void PrintTo(const PaidAction& a, std::ostream* os) { *os << a.name; }

// Plays the action once to its end, then once per write with the process
// stopped dead just before that write (VORNAS_TEST_STOP_AT_WRITE), until a
// run gets through.  Checks, with gtest expectations:
//  - the run to the end moves exactly what it showed: the caller's gold +
//    bank, the opponents' and the ledger's change by the shown amounts;
//  - after every stop each record (the caller, each non-player record, the
//    ledger) holds its value from before the action or from its end, the
//    changed ones a prefix of that order (the settlement's write order);
//  - a run stopped after the outcome was shown holds the end values.
void SweepCrashes(const PaidAction& action);

// Plays the action to its end, then again with the same seed and keys,
// dropping the line when `show_starts` appears (the sweep's arguments are
// left out of this second run, so the show takes its time): both leave the
// same money on disk.
void CheckHangUpEqualsWatching(const PaidAction& action);

// Script helpers that give up at once when the program has ended, and drop
// the line for the hang-up check when its text shows.  Scripts wait only
// through these.
namespace sweep {

// Types `key` until `marker` has appeared `count` times in the output (a
// menu reader throws away keys typed before it looks).
bool PressUntil(Terminal& t, const std::string& key, const std::string& marker, int count = 1);
// Waits until `text` has appeared `count` times in the output.
bool WaitCount(Terminal& t, const std::string& text, int count, int timeout_ms = 20000);
// How often `text` appears in the output so far.
int CountIn(const Terminal& t, const std::string& text);
// The output so far without escape sequences.
std::string PlainOutput(const Terminal& t);

}  // namespace sweep
