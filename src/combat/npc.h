// Non-player characters and monsters: the population kept in NPC.DAT.
#pragma once

// Keeps the population of non-player characters at start-up.
void InitNPC();
