// Announcements: chat records appended to CHAT.n of the settings.nodes whose caller is
// in the Kordrum, under the family's append protocol.
#include <cstring>

#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "world/announce.h"
#include "world/locked_append.h"
#include "world/node_files.h"
#include "world/presence.h"

namespace {

constexpr size_t kChatLine = 120;
constexpr size_t kChatRecord = 3 * kChatLine;
static_assert(kChatRecord == 360, "chat record is three 120-byte lines");

// Appends one chat record to node n's CHAT file if its caller is in the
// Kordrum (checked again under the lock).
//
// The rule for a peer that reads CHAT.n (the Kordrum on node n): take the
// exclusive OFD lock on the file, read it whole, then truncate it to zero or
// remove it while still holding the lock.  Appenders check, once locked, that
// the path still names the file they hold, so a record written while the
// reader was busy is either in what it read or in a fresh file.
void AppendChat(int n, const uint8_t (&record)[kChatRecord]) {
  auto in_kordrum = [n]() { return ReadChatHandle(n); };
  if (!in_kordrum()) return;
  char path[NODE_PATH_MAX];
  if (!NodeFilePath(path, "CHAT.", n)) return;
  AppendLocked(path, record, sizeof record, in_kordrum);
}

void PutLine(uint8_t* out, const char* text) {
  std::memset(out, 0, kChatLine);
  if (text == nullptr) return;
  std::memcpy(out, text, strnlen(text, kChatLine - 1));
}

}  // namespace

void Announce(const char* line1, const char* line2, const char* line3, int16_t target,
              int16_t include_self) {
  if (target == -4) return;
  uint8_t record[kChatRecord];
  PutLine(record, line1);
  PutLine(record + kChatLine, line2);
  PutLine(record + 2 * kChatLine, line3);
  if (target != -5) {
    AppendChat(target, record);
    return;
  }
  const int own = OwnNode();
  for (int n = 1; n <= settings.nodes; ++n) {
    if (n == own && !include_self && !echo) continue;
    AppendChat(n, record);
  }
}
