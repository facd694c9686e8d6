// The inter-module action queue: effects callers send each other, delivered to
// a node's ACTION.n, to the host mail of an absent character or to the opponent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/player_record.h"
#include "world/action_record.h"

// Where an action goes.
enum class ActionRoute : uint8_t {
  EveryNode,  // every node's queue; the own node only with include_self
  Node,       // node `target`'s queue (the own node too)
  Mail,       // the host mail of character number `target`
  Opponent,   // the current opponent record (a non-player character)
};

// One action to send: three lines (each from a buffer of at least 120 bytes,
// or null), the thirteen changes and the route.  Queue delivery needs the
// node's family presence, or its Kordrum presence with kordrum_only, checked
// again under the queue's lock; without it the action is dropped.
struct IGMSend {
  const char* line1 = nullptr;
  const char* line2 = nullptr;
  const char* line3 = nullptr;
  ActionChanges changes{};
  ActionRoute route = ActionRoute::Node;
  int16_t target = 0;         // node number (Node) or record number (Mail)
  bool kordrum_only = false;  // queue routes: only callers in the Kordrum
  bool include_self = false;  // EveryNode: the own node as well
};

// Builds the action and delivers it by its route.  True when it reached
// somebody: a queue took it (at least one, for EveryNode), the mail file took
// it, or the opponent's record was changed.
bool IGMAction(const IGMSend& send);

// The three delivery routes, for callers that hold a whole record.  Queue
// delivery returns true when the action reached the node's queue.
bool QueueAction(const ActionRecord& action, int node_number, int16_t chat_only);
// Returns the number of nodes whose queue took the action.
int BroadcastAction(const ActionRecord& action, int16_t chat_only, int16_t include_self);
// A host mail entry: the module's own texts whole (mail has no line limit; the
// 120 bytes belong to the queue record) and the changes.
struct MailLetter {
  std::string line[3];
  ActionChanges changes{};
};
// Appends the host mail entry for character `account`; false when the mail
// file could not be written.
bool MailAction(const MailLetter& letter, int16_t account);
// Applies the changes to the opponent, a non-player character, on its record
// as stored now; false when nothing was delivered: the opponent is no
// non-player character, is dead already, or its record could not be read.
bool OpponentAction(const ActionRecord& action);

// Reads the opponent's record (a non-player character) into `opponent` under
// the non-player file's lock and, when `change` returns true, writes it back
// before the lock is let go.  True when it was written; false for a player,
// an unreadable record or a change that declined.
bool ChangeOpponentRecord(const std::function<bool(PlayerRecord&)>& change);

// A name as it may stand in a host mail line: colour-code pairs (a backquote
// and the character after it) and every control byte taken out, so no typed
// name can form a host code or start a line.  Fills `out` (`cap` bytes).
void MailSafeName(const char* name, char* out, size_t cap);

// The host mail entry, as the bytes that go on disk: the separator, each
// "\n"-ended piece of each non-empty line as a mail line of its own (CR LF
// ends, the text unchanged), the code lines, the separator.
std::string MailEntry(const MailLetter& letter);

// The part of `changes` host mail carries: the gems have no mail code, and the
// maximum hit points change is never written.
ActionChanges MailCarries(const ActionChanges& changes);

// The receiving end, called by every menu pass: takes over this node's queue
// (ACTION.n renamed to ACTTEMP.n under its lock), applies every whole record to
// `player`, writes the record, deletes ACTTEMP.n, then shows each action.
// style 1 prints the lines inline, 0 in a window (or on a cleared screen for
// plain callers).  A queue a sender holds right now is left for a later pass.
void ProcessIGMAction(int16_t style = 0);

// How long the exit waits for a sender to let the queue go.
constexpr int kExitWaitMs = 5000;

// The own queue taken over: ACTION.n locked (a few quick looks, or with `wait`
// for up to kExitWaitMs), checked to be the file the path names, renamed to
// ACTTEMP.n and read whole through the same descriptor.  `taken` is false
// when there was no queue or a sender held it.  Only whole records are
// returned; the bytes of a partial tail are counted.
struct TakenQueue {
  bool taken = false;
  bool held = false;  // there is a queue, but a sender held it throughout
  std::vector<ActionRecord> records;
  size_t torn_bytes = 0;
};
TakenQueue TakeOverQueue(bool wait);

// True when the own ACTION.n holds something to take over (an empty file,
// kept for the node's watch, is nothing).
bool ActionQueueWaiting();

// The exit's last look at the queue: records an interrupted pass had taken
// are applied; then both presences of the node (KWO_IGMS.n, INCHAT.n) go, and
// what is still queued is applied to `player` (written to the log, shown
// nowhere), so the last write of the record carries it.  A queue a sender
// holds past kExitWaitMs is left in place for the next visit and logged.
void DrainActionsAtExit();

// The gypsy's quick healing, which the low hit points question offers.  The
// places install it at start-up (the world does not reach into the places).
using QuickHealHook = void (*)(int16_t style);
void SetQuickHealHook(QuickHealHook hook);
