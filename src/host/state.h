// The host layer's state: the board's directories, the host link record, the
// day, the roster head and the three character records in memory.
#pragma once

#include <cstdint>

#include "host/player_record.h"

struct RosterNode;  // host/roster.h

inline constexpr const char* PROGRAM_NAME = "Vorna's Boardinghouse of Qelvara v2.00";

// Data taken from the host link files (INFO.n and NODEn.DAT).
struct YolmLink {
  int16_t fairy;        // 1 = the caller has a fairy
  int16_t status_flag;  // line-13 status flag
  int16_t clean_mode;   // 1 = clean mode
  int16_t account;      // record number in the host player file
  char first_name[26];
  char last_name[26];
  int32_t speed1;       // line 10 as read
  int32_t speed2;       // line 11 as read
  char port;            // line 9 character
  char status_word[81]; // line 13 as written by the host, for write-back
};

extern PlayerRecord player;    // the caller's character
extern PlayerRecord opponent;  // the character currently acted on
extern PlayerRecord npc;       // the current non-player character
extern YolmLink yolm;          // filled by start-up from the link files

extern char doorpath[128];     // module directory, ends in '/'
extern char executable[15];    // "VORNAS"
extern uint8_t thisbbs;        // this board's number in inter-board play
extern int16_t currentday;     // mirror of CURRENT.DAY (host/day_file.h)
extern RosterNode* list;       // head of the roster (host/roster.h)

// Back to the state of a fresh process: records, link record, paths and day
// zeroed, the roster freed.  For test fixtures.
void ResetHostState();
