// Which files hold a character record for each file selector: the record
// file, its form (full or short) and its side file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// File selectors of the reader and writer: the host player file, the
// non-player file, the inter-board files' incoming and outgoing form, the
// board files without a side file, and the other boards (selector = board
// number + kOtherBoardBase).
inline constexpr int16_t kPlayerFile = 0;
inline constexpr int16_t kNpcFile = 1;
inline constexpr int16_t kIncomingFile = -4;
inline constexpr int16_t kOutgoingFile = -3;
inline constexpr int16_t kNoSideFile = -8;
inline constexpr int16_t kOtherBoardBase = 5;

enum class SideFile { Inventory, Description, None };

struct RecordFiles {
  std::string record_path;
  size_t record_size;      // FULL_RECORD_SIZE or SHORT_RECORD_SIZE
  bool other_board;        // not the host player file nor NPC.DAT
  SideFile side;
  std::string side_path;   // empty when side is None
};

// Selector 0: PLAYER.DAT (host directory) with PLAYERS.INV; 1: NPC.DAT with
// NPCS.INV; -4 reads IN/INTRYOLM.DAT, -3 writes OUT/INTRYOLM.DAT; every other
// selector s is BBSDATA.(s-5) with DESCDATA.(s-5), -8 without a side file.
RecordFiles record_files(int16_t selector, bool writing);
