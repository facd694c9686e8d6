// The fight loop: one fight, turn by turn, between the caller and the current
// opponent record or the current monster, and the enemy's description.
#pragma once

#include <cstdint>

// Results of AttackOpponent.
constexpr int16_t FIGHT_WON = 1;    // the enemy was killed
constexpr int16_t FIGHT_DIED = 0;   // the caller fell (the death check has run)
constexpr int16_t FIGHT_RAN = -1;   // the caller ran away alive

// Opponent kinds: the opponent record, the monster record, a character kept
// in another board's data file.
constexpr int16_t KIND_OPPONENT = 0;
constexpr int16_t KIND_MONSTER = 1;
constexpr int16_t KIND_OTHER_BOARD = -7;

// Runs one fight.  The enemy strikes first when g_rand(first_strike) is 1.
// The caller's record changes in memory only: the calling scene writes it.
// After a victory an opponent record is written back into its own slot only
// when it was loaded from a file (LoadOpponent); a made-up opponent (Garmond,
// a patron from MakeNPC, one filled by hand) is never written.
int16_t AttackOpponent(int16_t first_strike, int16_t kind);

// Shows the enemy's six description lines; nothing for kind 0.
void DescribeMonster(int16_t kind);

// Loads `opponent` from record `account` of the file `selector` chooses
// (GetPlayerInfo) and marks it as loaded, so a victory writes it back there.
// 0, or -1 (mark cleared) when it could not be read.
int16_t LoadOpponent(int16_t account, int16_t selector);

// Marks `opponent` as made up for one fight: a victory writes nothing.
// MakeNPC and every fight's end clear the mark too.
void ForgetOpponentSlot();

// One blow of an attacker with attack value `strength` against a target with
// defence `defense`: 0 for a miss, else the damage (doubled when `power`).
// Computed in 32 bits and saturated into 16 bits.
int16_t StrikeDamage(int16_t strength, int16_t defense, bool* power);

// `hit_points` less `damage`, saturated into 16 bits; a damage below 0
// counts as 0 (a blow never heals).
int16_t TakeDamage(int16_t hit_points, int32_t damage);
