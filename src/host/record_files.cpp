// The file selector table of the record reader and writer.
// Selector 0 is the host player file, 1 the non-player file, others boards.
#include "host/record_files.h"

#include "host/host_log.h"
#include "host/record_codec.h"

RecordFiles record_files(int16_t selector, bool writing) {
  const std::string dir = module_dir();
  RecordFiles f;
  if (selector == kPlayerFile || selector == kNpcFile) {
    // Only the host's player file lives in the host directory; every other path is under the
    // module directory.
    f.record_path = selector == kPlayerFile ? host_dir() + "PLAYER.DAT" : dir + "NPC.DAT";
    f.record_size = FULL_RECORD_SIZE;
    f.other_board = false;
    f.side = SideFile::Inventory;
    f.side_path = dir + (selector == kPlayerFile ? "PLAYERS.INV" : "NPCS.INV");
    return f;
  }
  // Board numbers count from kOtherBoardBase, so selector 7 gives board 2: BBSDATA.2 with
  // DESCDATA.2.
  const int board = selector - kOtherBoardBase;
  f.record_size = SHORT_RECORD_SIZE;
  f.other_board = true;
  // The incoming file is named only for reads of -4 and the outgoing file only for writes of -3;
  // any other case falls to the board file.
  if (selector == kIncomingFile && !writing)
    f.record_path = dir + "IN/INTRYOLM.DAT";
  else if (selector == kOutgoingFile && writing)
    f.record_path = dir + "OUT/INTRYOLM.DAT";
  else
    f.record_path = dir + "BBSDATA." + std::to_string(board);
  // Only -8 goes without a side file, leaving side_path empty.
  if (selector == kNoSideFile) {
    f.side = SideFile::None;
  } else {
    f.side = SideFile::Description;
    f.side_path = dir + "DESCDATA." + std::to_string(board);
  }
  return f;
}
