// The family's vocabulary as one data table: for every verb its key, kind,
// texts with the order of their arguments, where lines go, and its handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/action_record.h"

struct VerbCall;  // chat_action.cpp: the state of one ChatAction call

enum class VerbKind : uint8_t { System, Social };

// Where a verb's chat line or action goes.
enum class VerbTo : uint8_t {
  EveryNode,  // every node (the own one only when a computer character acts)
  Target,     // the node the call names
  TargetOrEvery,  // the named node when one is named, else every node
};

// Argument letters, one per %s/%d/%ld of a text, in order:
//   A actor   O other party's name   N own node   P this module's title
//   W other party's weapon name      V the victim (ATTACK's)   n a number
//   the handler computed (damage, gold, points)
struct VerbRow {
  const char* key;        // matched without regard to case, as a whole
  VerbKind kind;
  const char* chat;       // chat line 1, or null
  const char* chat_args;
  const char* act1;       // action lines, or null
  const char* act1_args;
  const char* act2;
  const char* act2_args;
  VerbTo chat_to;
  VerbTo act_to;
  int16_t chat_only;      // 1: the action reaches callers in the Kordrum only
  ActionChanges changes;  // fixed changes the action carries
  // Work of the special verbs; returns false when the verb sends nothing.
  bool (*handler)(VerbCall& call);
};

// The table: system verbs first, then the social verbs.
const VerbRow* VerbTable(size_t* count);
