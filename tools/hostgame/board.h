// The stand-in's board: making the demo board and starting a new day on it.
#pragma once

#include <cstdint>

// What the host game gives every character at the start of each day.
constexpr int16_t kForestFightsPerDay = 15;
constexpr int16_t kPlayerFightsPerDay = 3;

// Makes the demo board in `dir` or refreshes its module from the build: the
// host directory DIR/yolm/ with five characters (their packs in the module's
// PLAYERS.INV, their fairies in FAIRY.DAT), the module in DIR/yolm/qelvara/
// with its configuration and its non-player characters.  `fresh` first
// removes DIR/yolm/ (refused while a caller is on the board).  0 on success.
int MakeBoard(const char* dir, bool fresh);

// The host game's day change on the board in `dir` (see kNewDayHelp).  0 on
// success.
int NewDay(const char* dir);

// The fields NewDay touches, for the usage text.
extern const char* const kNewDayHelp;
