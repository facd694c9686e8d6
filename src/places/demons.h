// The demons Minerva summons for a fee: the curse dialogue, fate's choice of a
// demon, and the deed each demon does to its victim and, for some, the summoner.
#pragma once

#include <cstdint>

// The curse dialogue of the trailer (key C).
void Curse();

// A demon's name drawn by fate (one of 26; "Cain" is never drawn).  The text
// is owned here and valid until the next call.
const char* GetDemon();

// Looks `demon_name` up and sends its deed against the victim: a non-player
// character (is_npc set) through opponent delivery, a player by host mail to
// record `target`.  The victim is `opponent`, or `player` when npc_victim is
// 1.  A name that is no demon's wastes the fee and sends nothing.  Reports
// what the delivery carried to the caller, and tells the Kordrum.
void DemonAction(const char* summoner_name, const char* demon_name, int16_t target,
                 int16_t include_self, int16_t npc_victim);
