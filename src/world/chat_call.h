// The state of one ChatAction call, shared by the interpreter and the special
// verbs' handlers: the other party, the changes, the routes and what to charge.
#pragma once

#include <cstdint>

#include "host/player_record.h"
#include "world/action_record.h"

struct VerbCall {
  const char* actor;
  int16_t target;
  int16_t npc_driven;
  int16_t npc_actor;
  PlayerRecord other;       // copy of player (npc_actor 1) or opponent, taken on entry
  ActionChanges changes;
  int16_t chat_target;
  int16_t act_target;
  int16_t chat_only;
  const char* victim;       // 'V' argument
  char node_text[8];        // 'N' argument: the own node
  long number;              // 'n' argument
  bool no_action;           // the verb decided to send no action
  // Money the sender pays only once the action has reached somebody.
  PlayerRecord* payer;
  int32_t charge_gold;
  int32_t charge_bank;
};

// Fills `out` (a 120-byte line) from a table format and the call's arguments,
// one letter of `args` per %s/%d/%ld (see chat_verbs.h).
void FillVerbLine(char* out, const char* format, const char* args, const VerbCall& call);
