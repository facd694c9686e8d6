// What the spells and the pack need to know of a fight in progress: which
// enemy is being fought, and whether a healing potion can be used.
#pragma once

#include <cstdint>

constexpr int16_t NO_FIGHT = -100;

// The kind of the fight in progress (KIND_OPPONENT, KIND_MONSTER,
// KIND_OTHER_BOARD), or NO_FIGHT outside AttackOpponent.
extern int16_t fight_kind;

// True while the pack holds item -6 or -7.
bool HasHealingPotion();
