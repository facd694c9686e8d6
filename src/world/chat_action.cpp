// The chat-action interpreter: looks a verb up in the table, runs its work,
// fills the chat and action lines and hands them to the two delivery routes.
#include "world/chat_action.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "world/action_queue.h"
#include "world/announce.h"
#include "world/chat_call.h"
#include "world/chat_verbs.h"
#include "world/text_format.h"

namespace {

const VerbRow* FindVerb(const char* verb) {
  if (verb == nullptr || !std::isalpha(static_cast<unsigned char>(verb[0]))) return nullptr;
  size_t count = 0;
  const VerbRow* table = VerbTable(&count);
  // System verbs come first in the table, so they are tried first.
  for (size_t i = 0; i < count; ++i) {
    if (strcasecmp(table[i].key, verb) == 0) return &table[i];
  }
  return nullptr;
}

int16_t Route(VerbTo to, int16_t target) { return to == VerbTo::EveryNode ? -5 : target; }

// Sends the action lines; true when at least one node's queue took them.
bool SendAction(const VerbCall& call) {
  ActionRecord a;
  SetActionLine(a.line[0], act1);
  SetActionLine(a.line[1], act2);
  SetActionLine(a.line[2], act3);
  a.changes = call.changes;
  if (call.act_target == -5) return BroadcastAction(a, call.chat_only, call.npc_driven) > 0;
  return QueueAction(a, call.act_target, call.chat_only);
}

}  // namespace

void FillVerbLine(char* out, const char* format, const char* args, const VerbCall& call) {
  FormatArg values[4] = {"", "", "", ""};
  size_t n = 0;
  for (const char* a = args; *a != '\0' && n < 4; ++a, ++n) {
    switch (*a) {
      case 'A': values[n] = call.actor; break;
      case 'O': values[n] = call.other.name; break;
      case 'N': values[n] = call.node_text; break;
      case 'P': values[n] = PROGRAM_NAME; break;
      case 'W': values[n] = call.other.weapon_name; break;
      case 'V': values[n] = call.victim; break;
      case 'n': values[n] = call.number; break;
      default: break;
    }
  }
  FillFormat(out, 120, format, values, n);
}

void ChatAction(const char* actor_name, const char* verb, int16_t target, int16_t npc_driven,
                int16_t npc_actor) {
  VerbCall call{};
  call.actor = actor_name != nullptr ? actor_name : "";
  call.target = target;
  call.npc_driven = npc_driven;
  call.npc_actor = npc_actor;
  call.other = npc_actor == 1 ? player : opponent;
  call.chat_target = -5;
  call.act_target = -5;
  call.chat_only = 1;
  call.victim = "";
  std::snprintf(call.node_text, sizeof call.node_text, "%d", OwnNode());
  for (char* line : {line1, line2, line3, act1, act2, act3}) std::memset(line, 0, 120);

  if (const VerbRow* row = FindVerb(verb)) {
    call.chat_only = row->chat_only;
    call.chat_target = Route(row->chat_to, target);
    call.act_target = Route(row->act_to, target);
    call.changes = row->changes;
    if (row->handler != nullptr && !row->handler(call)) return;
    if (row->chat != nullptr && line1[0] == '\0') FillVerbLine(line1, row->chat, row->chat_args, call);
    if (row->act1 != nullptr && act1[0] == '\0' && !call.no_action) {
      FillVerbLine(act1, row->act1, row->act1_args, call);
      if (row->act2 != nullptr) FillVerbLine(act2, row->act2, row->act2_args, call);
    }
  }

  if (line1[0] == '\0' && act1[0] == '\0') {
    if (!npc_driven) od_printf("`Bright red`What?!?!\n\r");
    return;
  }
  // A paid verb (a bribe, a healing) costs its price once per call: aimed at
  // every node it reaches every caller who is there, and the sender pays only
  // when at least one node took the action.
  const bool paid = call.payer != nullptr;
  if (act1[0] != '\0' && SendAction(call) && paid) {
    call.payer->gold -= call.charge_gold;
    call.payer->bank -= call.charge_bank;
  }
  if (line1[0] != '\0') Announce(line1, line2, line3, call.chat_target, npc_driven);
}
