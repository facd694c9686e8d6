// The configuration keywords as one read-only settings struct: start-up fills
// it (defaults in InitYolm, then QELVARA.CFG through MyConfig); the rest reads.
#pragma once

#include <cstdint>

struct Settings {
  int16_t nodes;       // Nodes: total number of nodes on the board
  uint8_t total_npcs;  // TOTAL_NPCS: non-player characters alive at once
  int16_t polltime;    // POLLTIME: menu polling period in ms; 0 waits for a key
  uint8_t time_op;     // Multitasker: 0 none, 5 DESQview, 6 Windows, 7 OS/2
};

// The settings every layer reads.
extern const Settings& settings;

// The one writable view, for start-up (and test fixtures and drivers).
Settings& EditSettings();

// All settings back to zero, as in a fresh process.
void ResetSettings();
