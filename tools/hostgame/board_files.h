// The host game stand-in's view of a board: its two directories, whole-file
// reads and writes, the locked update of one record of PLAYER.DAT, the host
// game's day counter and the fairies it keeps for its characters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/player_record.h"

struct BoardPaths {
  std::string host;    // DIR/yolm/, ends in '/'
  std::string module;  // DIR/yolm/qelvara/, ends in '/'
};

// The board made in `dir` (absolute, without symbolic links).
BoardPaths PathsOf(const char* dir);

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// The characters of PLAYER.DAT in the host directory (0 when none).
int CountPlayers(const BoardPaths& p);

// Reads record `account` of PLAYER.DAT, lets `change` edit it and writes it
// back, all under the write lock the module's own writers take, so a node
// writing at the same moment loses nothing.  False when the record is not
// there or the file cannot be opened.
bool UpdatePlayer(const BoardPaths& p, int account, const std::function<void(PlayerRecord&)>& change);

// Every record of PLAYER.DAT through `change`, under one write lock; deleted
// records (named "X") are left alone.  The number of records changed, -1 when
// the file cannot be opened.
int UpdateEveryPlayer(const BoardPaths& p, const std::function<bool(PlayerRecord&)>& change);

// The host game's day number, kept in DIR/yolm/HOSTDAY.TXT (1 when missing).
int16_t HostDay(const BoardPaths& p);
bool SetHostDay(const BoardPaths& p, int16_t day);

// The fairies the host game keeps: FAIRY.DAT in the host directory, one byte
// per account (1 = has a fairy).  A missing entry counts as no fairy.
bool HasFairy(const BoardPaths& p, int account);
bool SetFairy(const BoardPaths& p, int account, bool fairy);

// Points the module's globals (doorpath, the door-information directory) at
// the board, so that the module's own readers and writers can be called here.
void UseBoard(const BoardPaths& p);
