// Spells cast from reagents carried in the pack, in and out of fights, and
// the temporary bonuses they leave on the caller.
#pragma once

#include <cstdint>

// Shows the reagent screen, reads a formula and casts it.
void CastSpell();

// 1 when every letter of `formula` names a reagent the caller carries; they
// are then used up (a letter named twice takes two uses).  0 otherwise, with
// nothing used up.
int16_t CheckReagents(const char* formula);

// The reagent of letter 'A'..'P' (any case): its item number, or 0; its
// name, or null.
int16_t ReagentItem(char letter);
const char* ReagentName(char letter);

// Takes every temporary bonus still in force off the caller (exactly what
// each spell added, saturated into the field) and clears them.  The exit
// sequence calls it.
void RemoveSpellBonuses();
