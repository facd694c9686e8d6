// Reading the presence files of every node (live callers only), the on-line
// list and the Kordrum handle test.
#include "world/presence.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/little_endian.h"
#include "host/player_io.h"
#include "host/share_lock.h"
#include "host/roster.h"
#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/node_files.h"
#include "world/presence_file.h"

namespace {

// Reads up to `size` bytes of `path` into a zeroed buffer; the count read, or
// -1 when the file cannot be opened.
int ReadHead(const char* path, uint8_t* buffer, size_t size) {
  // The buffer is zeroed first, so a short file leaves the rest NUL and a copied handle or name
  // ends early instead of running into stale bytes.
  std::memset(buffer, 0, size);
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) LogRefusedFile(path, errno);  // a symbolic link
  if (fd < 0) return -1;
  if (!IsRegularFile(fd)) {  // a FIFO or device in its place is nobody
    LogRefusedFile(path, errno);
    close(fd);
    return -1;
  }
  size_t got = 0;
  // Loops because one read may return fewer bytes than asked; it stops at end of file or on any
  // error, so the count can fall short of `size`.
  while (got < size) {
    ssize_t n = read(fd, buffer + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return static_cast<int>(got);
}

void Heading(const char* title) {
  od_print_own(title);
  od_printf("`dark green`");
  DrawRule();
  od_printf("\n\r");
}

}  // namespace

bool ReadPresence(int n, PresenceEntry* out) {
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "KWO_IGMS.", n)) return false;
  uint8_t record[PRESENCE_RECORD_SIZE];
  if (!PresenceFileOccupied(path, &record)) return false;
  PresenceEntry entry;
  // 21 bytes are copied and the terminator is forced at index 20, so a name filling all 21 bytes
  // is cut to 20 characters; place is cut the same way at 39.
  std::memcpy(entry.name, record, 21);
  entry.name[20] = '\0';
  std::memcpy(entry.place, record + 21, 40);
  entry.place[39] = '\0';
  // The account is the 16-bit little-endian word at offset 61, just after the name (21) and place
  // (40) fields.
  entry.account = ByteReader{record + 61}.i16();
  if (out != nullptr) *out = entry;
  return true;
}

bool ReadChatHandle(int n, char* handle) {
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "INCHAT.", n)) return false;
  uint8_t record[21];
  // Only a file that cannot be opened fails: an INCHAT.n shorter than 21 bytes, even an empty one,
  // still counts as in the Kordrum, with a shorter or empty handle.
  if (ReadHead(path, record, sizeof record) < 0) return false;
  if (handle != nullptr) {
    std::memcpy(handle, record, 21);
    handle[20] = '\0';
  }
  return true;
}

void ListOnLine() {
  od_save_screen(screen);
  g_clr_scr();
  Heading("`Bright white`List of Players and NPCs On-line : \n\r");
  // One counter runs through both loops and pages every 18. Each node adds one, whatever it shows.
  // In the roster loop only NPC entries add one, including dead NPCs that print nothing.
  int count = 1;
  for (int i = 1; i <= settings.nodes; ++i, ++count) {
    PresenceEntry entry;
    if (!ReadPresence(i, &entry)) {
      od_printf("     `Dark Green`Node `Bright Green`%3d`Dark Green` : `Bright Red`Nobody\n\r", i);
    } else {
      od_printf("     `Dark Green`Node `Bright green`%3d`Dark Green` : `Bright Green`%s `Dark Green`at"
                "`Bright Green` %s\n\r",
                i, entry.name, entry.place);
      char handle[21];
      if (ReadChatHandle(i, handle)) {
        od_printf("                 `Dark Green`(In the Kordrum as `Bright Green`%s`Dark Green`)\n\r",
                  handle);
      }
    }
    if (count % 18 == 0) {
      Pause();
      g_clr_scr();
      Heading("`Bright Green`List of Players On-line: \n\r");
    }
  }
  GetPlayersList(1);
  for (RosterNode* e = list; e != nullptr; e = e->next) {
    if (!e->is_npc) continue;
    PlayerRecord who{};
    // Only an NPC whose record reads (0) and is not marked dead is printed.
    if (GetPlayerInfo(who, e->account, kNpcFile) == 0 && who.dead != kHostYes) {
      od_printf("     `Bright green`Qelvaran`Dark Green` : `Bright Green`%s `Dark Green`at "
                "`magenta`Qelvara's Kordrum`dark green`.\n\r",
                who.name);
    }
    if (++count % 18 == 0) {
      Pause();
      g_clr_scr();
      Heading("`bright white`List of Players On-line.\n\r");
    }
  }
}

int16_t CheckHandle(const char* handle) {
  char printed[24];
  // The handle is parsed and printed back: "42" prints as "42" and is refused, but "42a", "007"
  // and "0" are allowed, since they print differently or give 0.
  long number = std::atol(handle);
  std::snprintf(printed, sizeof printed, "%d", static_cast<int>(number));
  if (number != 0 && strcasecmp(printed, handle) == 0) {
    od_printf("\n\r`Dark Green`You can not use handles that are numbers!\n\r");
    return -1;
  }
  // The caller's own name is accepted before the node and roster checks run.
  if (strcasecmp(handle, player.name) == 0) return 0;
  for (int i = 1; i <= settings.nodes; ++i) {
    char other[21];
    if (ReadChatHandle(i, other) && strcasecmp(other, handle) == 0) {
      od_printf("\n\r`bright green`%s`dark green` is already in use on node`bright green` %d"
                "`dark green`.\n\r",
                handle, i);
      return -1;
    }
  }
  GetPlayersList(1);
  for (RosterNode* e = list; e != nullptr; e = e->next) {
    // Names are compared case-insensitively; the first roster match ends the test.
    if (strcasecmp(e->name, handle) != 0) continue;
    if (e->is_npc)
      od_printf("`bright green`%s`dark green` is already in use by a `magenta`Qelvaran`dark green`.\n\r",
                handle);
    else
      od_printf("`bright green`%s`dark green` is already in use by a player.\n\r", handle);
    return -1;
  }
  return 0;
}
