// A board for whole visits of the real VORNAS binary at the trail and in the
// trailer: the host game's files, the module with its screen archives, and a
// caller started on a node and brought to the trail menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/press.h"
#include "host/player_record.h"

// The characters of PLAYER.DAT, record 0 onwards: Ann (level 1), Brom (level
// 4) and the caller Grimjaw (record 2, level 6) unless a test changes them.
PlayerRecord BoardCharacter(const char* name, int16_t level);

// The pieces of a trail board, for a fixture of its own or a program that
// starts callers outside a test (the scale benchmark).

// Fills the module's directory `module` ('/'-terminated, existing): the built
// binary as "VORNAS" and its data files, with stand-in special items when the
// build has no item data yet.
void InstallModule(const std::string& module);

// QELVARA.CFG for a board of `nodes` nodes whose host game lives in `host`,
// polling every 50 ms, with `npcs` non-player characters already made.
std::string TrailConfig(const std::string& host, int nodes, size_t npcs);

// The host game's files for node `node` in `host`: INFO.n for record
// `account`, character `c` (ANSI unless `plain`; a remote caller on COM1 at
// 38400 when `remote`; with a fairy when `fairy`), and NODEn.DAT.
void WriteNodeFiles(const std::string& host, int node, int16_t account, const PlayerRecord& c,
                    bool plain, bool fairy, bool remote);

// Starts the binary in `module` for node `node` of the host game in `host`,
// from the board directory `root`, seeded with `seed`, on a CP437 terminal.
Terminal::Options CallerOptions(const std::string& root, const std::string& host,
                                const std::string& module, int node, unsigned seed);

class TrailBoard : public BoardTest {
 public:
  static constexpr int kTimeout = 20000;

  void SetUp() override;

  // Writes PLAYER.DAT (and PLAYERS.INV with the items) from `players`, and
  // NPC.DAT from `npcs` when there are any.
  void WriteCharacters();

  // Writes the characters (unless a caller already started on this board),
  // then starts node `node` for record `account` (ANSI unless `plain`; a remote
  // caller on COM1 at 38400 when `remote`), seeded with `seed`, and brings
  // the caller to the trail menu.  Null when the trail never came.  The test
  // owns the terminal: several nodes may run at once.
  std::unique_ptr<Terminal> Enter(int node = 1, int16_t account = 2, bool plain = false,
                                  unsigned seed = 7, bool remote = false);

  // Record `account` of PLAYER.DAT (with its inventory side record), as the
  // file holds it now.
  PlayerRecord Stored(int16_t account) const;

  // The number of times the log of node `node` says the visit ended.
  int ExitsLogged(int node) const;

  bool Exists(const std::string& path) const;

  // Drops the line of node 1's caller `t` (record 2) wherever the visit
  // stands: it must end through the exit, the record written with the
  // on-line flag cleared, the node's presence gone and the exit logged once.
  // Its failure to end is fatal: call it within ASSERT_NO_FATAL_FAILURE.
  void HangUpEndsTheVisit(Terminal& t);

  std::vector<PlayerRecord> players;
  std::vector<PlayerRecord> npcs;
  bool fairy = false;  // the link file Enter writes gives the caller a fairy
  // The board directory; the host game's directory under it ("yolm/") and the
  // module's under that ("qelvara/"), each '/'-terminated.
  std::string root, host, module;
};

// Waits for the trail menu, giving a key to every prompt on the way (the
// start-up's, and windows of actions from other nodes).  False on time-out.
bool ReachTrail(Terminal& t);
