// The player roster: names and record numbers of every character in the host
// player file and, on request, the non-player file, in file order.
#pragma once

#include <cstdint>

struct RosterNode {
  char name[21];     // without colour codes
  int16_t is_npc;    // 0 host player file, 1 non-player file
  int16_t account;   // record number within its file
  RosterNode* next;
};

// Rebuilds the global `list`: the host player file, then (both = 1) NPC.DAT.
void GetPlayersList(int both);

// Frees the global `list`.
void FreePlayersList();
