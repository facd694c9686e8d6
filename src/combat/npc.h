// Non-player characters: the population kept in NPC.DAT and the generator
// that also makes up the patrons the boardinghouse fights.
#pragma once

#include <cstdint>

// Keeps the population of non-player characters at start-up: creates it when
// NPC.DAT is missing; grows it once per change of caller (LASTONE.ON);
// replaces the killed ones (their purse goes to the gypsy's ledger).
void InitNPC();

// Fills `opponent` as a new non-player character (sex, level, numbers grown
// from the level, gear, a name no player or NPC has).  Sets neither account
// nor is_npc, and clears the loaded-from-file mark: a patron made up for one
// fight is never written back.
void MakeNPC();

// The name tables: row 0..52, female when `female`.  NPC_NAME_ROWS rows.
constexpr int NPC_NAME_ROWS = 53;
const char* NpcName(int row, bool female);
const char* ArmourName(int number);  // 1..15
const char* WeaponName(int number);  // 1..15
