// The demons Minerva summons for a fee: the curse dialogue, fate's choice of a
// demon, and the deed each demon does to its victim and, for some, the summoner.
#pragma once

#include <cstdint>

// The curse dialogue of the trailer (key C).
void Curse();

// A demon's name drawn by fate (one of 26; "Cain" is never drawn).  The text
// is owned here and valid until the next call.
const char* GetDemon();

// What the summoner pays Minerva for a curse.
struct CurseFee {
  int32_t gold = 0;
  int16_t gems = 0;
};

// Looks `demon_name` up and sends its deed against the victim: a non-player
// character (is_npc set) through opponent delivery, a player by host mail to
// record `target`.  The victim is `opponent`, or `player` when npc_victim is
// 1.  A name that is no demon's costs the fee and sends nothing.  A deed that
// could not be written (the mail file, the non-player file) costs nothing and
// takes nothing from the summoner, and the caller is told; a non-player
// character found dead takes no harm, and the report says so.  Once
// it is delivered the fee goes to the ledger, the fee and the demon's backlash
// leave the caller's record, which is written; then the Kordrum is told and
// the caller gets the report.
void DemonAction(const char* summoner_name, const char* demon_name, int16_t target,
                 int16_t include_self, int16_t npc_victim, const CurseFee& fee = CurseFee{});
