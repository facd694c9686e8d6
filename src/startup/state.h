// The module's global state: the three character records, paths, settings,
// flags, the host link record and the shared text and screen buffers.
#pragma once

#include <cstdint>

#include "host/player_record.h"
#include "kit/od.h"

struct RosterNode;   // host/roster.h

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

inline constexpr const char* PROGRAM_NAME = "Vorna's Boardinghouse of Qelvara v2.00";

extern PlayerRecord player;
extern PlayerRecord opponent;
extern PlayerRecord npc;
extern YolmLink yolm;
extern uint8_t read_yolm;

extern char doorpath[128];     // module directory, ends in '/'
extern char node[5];           // node number as typed
extern char executable[15];    // "VORNAS"
extern char description[81];
extern char configfile[128];

extern int16_t nodes;
extern uint8_t total_npcs;
extern int16_t polltime;
extern uint8_t time_op;
extern uint8_t answered;
extern uint8_t majorbbs;
extern int16_t security;
extern uint8_t thisigm;
extern uint8_t fireside;
extern int16_t exit_on_death;
extern uint8_t max_resurrections;
extern int16_t spell[6];
extern RosterNode* list;
extern int16_t currentday;
extern uint8_t thisbbs;
extern int16_t opponent_node;
extern char opp_name[21];
extern unsigned char screen[4005];
extern char filename[128], tempfile[128], prompt[128];
extern char line1[120], line2[120], line3[120], act1[120], act2[120], act3[120];
extern int16_t room, drink_count, eaten;
extern uint8_t offered, offers;
extern int16_t opened_doors;
extern uint8_t echo;
