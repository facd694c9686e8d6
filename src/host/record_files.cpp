// The file selector table of the record reader and writer.
// Selector 0 is the host player file, 1 the non-player file, others boards.
#include "host/record_files.h"

#include "host/host_log.h"
#include "host/record_codec.h"

RecordFiles record_files(int16_t selector, bool writing) {
  const std::string dir = module_dir();
  RecordFiles f;
  if (selector == 0 || selector == 1) {
    f.record_path = selector == 0 ? host_dir() + "PLAYER.DAT" : dir + "NPC.DAT";
    f.record_size = FULL_RECORD_SIZE;
    f.other_board = false;
    f.side = SideFile::Inventory;
    f.side_path = dir + (selector == 0 ? "PLAYERS.INV" : "NPCS.INV");
    return f;
  }
  const int board = selector - 5;
  f.record_size = SHORT_RECORD_SIZE;
  f.other_board = true;
  if (selector == -4 && !writing)
    f.record_path = dir + "IN/INTRYOLM.DAT";
  else if (selector == -3 && writing)
    f.record_path = dir + "OUT/INTRYOLM.DAT";
  else
    f.record_path = dir + "BBSDATA." + std::to_string(board);
  if (selector == -8) {
    f.side = SideFile::None;
  } else {
    f.side = SideFile::Description;
    f.side_path = dir + "DESCDATA." + std::to_string(board);
  }
  return f;
}
