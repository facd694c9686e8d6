// Non-player characters and monsters: the population kept in NPC.DAT.
// Start-up keeps the population; fights make up patrons and monsters.
#pragma once

// Keeps the population of non-player characters at start-up.
void InitNPC();
