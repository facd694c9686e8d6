// The exit sequence: the kit's before-exit hook and the removal of the node's
// exchange files.
#include <cstdio>
#include <cstring>

#include "combat/spells.h"
#include "host/player_io.h"
#include "host/roster.h"
#include "host/state.h"
#include "startup/host_link.h"
#include "startup/startup.h"
#include "startup/state.h"
#include "world/action_queue.h"
#include "world/chat_action.h"
#include "world/presence_file.h"

namespace {

void RemoveIfPresent(const char* dir, const char* name, const char* suffix) {
  char path[256];
  int n = std::snprintf(path, sizeof path, "%s%s%s", dir, name, suffix);
  if (n > 0 && static_cast<size_t>(n) < sizeof path) std::remove(path);
}

}  // namespace

void RemoveTempFiles() {
  // The presence file is not among them: a start holds its claim on it until
  // its own file replaces it whole, and the end of a visit removes only the
  // file that visit wrote (ReleasePresenceFile).  Nor is the queue ACTION.n:
  // an unread queue is never thrown away.  The exit drains it, and one that a
  // sender held past the exit's wait is taken over by the next visit here.
  static const char* const kNodeFiles[] = {"INCHAT.", "CHAT.", "ACTTEMP.", "INROOM."};
  for (const char* name : kNodeFiles) RemoveIfPresent(doorpath, name, node);
  // OUT.<account> belongs to whoever owns the account: before the record is
  // read the account is unknown, and OUT.0 is somebody else's.
  if (read_yolm) {
    char account[8];
    std::snprintf(account, sizeof account, "%d", player.account);
    RemoveIfPresent(od_control.info_path, "OUT.", account);
  }
}

void BeforeExitFunction() {
  static bool ran = false;
  if (ran) return;
  ran = true;
  // Before the caller's record was read nothing of his exists to put back.
  if (!read_yolm) {
    ReleasePresenceClaim();  // a start cut short leaves the node as it found it
    return;
  }

  RemoveSpellBonuses();  // the temporary spells end with the visit

  FreePlayersList();

  ChatAction(player.name, "LOGOFFNOW!", -5, 0, 0);  // the departure, to every node

  // The node's presences go first (the family's and the Kordrum's), then
  // what other nodes queued before that is applied, so the last write of the
  // record carries it.
  DrainActionsAtExit();
  RemoveTempFiles();

  // The carrier query leaves "no remote connection" behind on a local visit,
  // so a local caller leaves the host game's on-line flag cleared too.
  const bool carrier = od_carrier();
  if (od_control.od_error == ERR_NOREMOTE || (od_control.baud != 0 && !carrier)) {
    player.on_now = 0;
  }

  if (!fireside) WritePlayerInfo(player, yolm.account, kPlayerFile);

  WriteYolmInfo();
}
