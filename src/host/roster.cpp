// Builds the player roster `list` from the host player file and NPC.DAT,
// reading each file in large chunks and taking only the names.
#include "host/roster.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/host_log.h"
#include "host/record_codec.h"
#include "host/report.h"
#include "host/share.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

constexpr size_t NAME_FIELD = 21;              // length byte and 20 characters
constexpr size_t CHUNK_RECORDS = 512;          // records per read
// Record numbers are 16-bit: no file holds more records than this, and a
// larger one (or one that grows while it is read) is read no further.
constexpr size_t MAX_RECORDS = 32768;

enum class Pass { Done, OutOfMemory };

// Appends a node after `tail` (or as the head); null when memory ran out.
RosterNode* append(RosterNode*& tail, const char* name, int16_t is_npc, int16_t account) {
  RosterNode* node = new (std::nothrow) RosterNode;
  if (node == nullptr) return nullptr;
  strip_colour_codes(node->name, sizeof node->name, name);
  node->is_npc = is_npc;
  node->account = account;
  node->next = nullptr;
  if (tail != nullptr)
    tail->next = node;
  else
    list = node;
  tail = node;
  return node;
}

// Appends a node, or tells the caller that memory ran out (and waits for a key).
bool add(RosterNode*& tail, const char* name, int16_t is_npc, int16_t account, bool first) {
  if (append(tail, name, is_npc, account) != nullptr) return true;
  od_printf(first ? "`RED`Insufficient memory available to load Player Listing.\n\r"
                  : "`RED`Insufficient memory available to load remainder of Player Listing.\n\r");
  od_get_key(true);
  return false;
}

bool is_deleted(const char* name) { return (name[0] == 'X' || name[0] == 'x') && name[1] == '\0'; }

// Lists the records of one file in order.  Record 0 of the host player file is
// listed whatever its name, with no name when the file is empty; otherwise a
// record named "X" is a deleted one and is left out, though it keeps its number.
Pass list_file(FILE* f, int16_t is_npc, bool always_first, RosterNode*& tail) {
  std::vector<uint8_t> chunk(CHUNK_RECORDS * FULL_RECORD_SIZE);
  // The file as it was when the read began, at most MAX_RECORDS records.
  struct stat st;
  size_t left = fstat(fileno(f), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  if (left > MAX_RECORDS * FULL_RECORD_SIZE) {
    host_log("%s holds more than %zu records; the roster lists the first %zu",
             is_npc ? "NPC.DAT" : "PLAYER.DAT", MAX_RECORDS, MAX_RECORDS);
    left = MAX_RECORDS * FULL_RECORD_SIZE;
  }
  long record = 0;
  while (left > 0) {
    const size_t got = fread(chunk.data(), 1, std::min(chunk.size(), left), f);
    left -= got;
    for (size_t off = 0; off < got; off += FULL_RECORD_SIZE, ++record) {
      // The record counts once its length byte is there; missing name
      // characters at the end of the file are taken as absent.
      const uint8_t* rec = chunk.data() + off;
      const size_t avail = got - off < NAME_FIELD ? got - off - 1 : NAME_FIELD - 1;
      size_t len = rec[0];
      if (len > avail) len = avail;
      char name[NAME_FIELD] = {};
      std::memcpy(name, rec + 1, len);
      const bool first = record == 0 && always_first;
      if (!first && is_deleted(name)) continue;
      if (!add(tail, name, is_npc, static_cast<int16_t>(record), first)) return Pass::OutOfMemory;
    }
    if (got == 0) break;
  }
  if (always_first && record == 0 && !add(tail, "", is_npc, 0, true)) return Pass::OutOfMemory;
  return Pass::Done;
}

void report_open_error(const std::string& path) { ReportOpenError(OpenReport::kRosterAndLog, path); }

}  // namespace

void FreePlayersList() {
  while (list != nullptr) {
    RosterNode* next = list->next;
    delete list;
    list = next;
  }
}

void GetPlayersList(int both) {
  FreePlayersList();
  RosterNode* tail = nullptr;

  const std::string players = host_dir() + "PLAYER.DAT";
  if (!file_exists(players.c_str())) return;
  {
    SharedFile f(gopen(players.c_str(), 0, SH_DENYWR));
    if (!f) {
      report_open_error(players);
      return;
    }
    if (list_file(f.get(), 0, true, tail) == Pass::OutOfMemory) return;
  }
  if (both != 1) return;

  const std::string npcs = module_dir() + "NPC.DAT";
  SharedFile f(gopen(npcs.c_str(), 0, SH_DENYWR));
  if (!f) {
    report_open_error(npcs);
    return;
  }
  list_file(f.get(), 1, false, tail);
}
