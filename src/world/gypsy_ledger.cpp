// The gypsy's ledger: six bytes of GYPSY.DAT, read and rewritten under one
// exclusive lock so that two nodes' updates never overwrite each other.
#include "world/gypsy_ledger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host/saturate.h"
#include "host/little_endian.h"
#include "host/report.h"
#include "host/io_seam.h"
#include "host/share.h"
#include "host/share_lock.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"

namespace {

constexpr size_t kLedgerSize = 6;  // gold (32-bit) and gems (16-bit); the rest is others'
static_assert(kLedgerSize == sizeof(int32_t) + sizeof(int16_t), "the ledger owns six bytes");

constexpr int64_t kMaxGold = 10'000'000;
constexpr int64_t kMaxGems = 3000;

std::string LedgerPath() { return std::string(doorpath) + "GYPSY.DAT"; }

void Decode(const uint8_t* b, int32_t* gold, int16_t* gems) {
  ByteReader r{b};
  *gold = r.i32();
  *gems = r.i16();
}

// A ledger this update created and could not fill goes again: an empty file
// holds nothing a missing one does not.  Under the lock, so a node waiting
// for it finds the name stale and starts afresh.
void RemoveIfEmpty(int fd, const std::string& path) {
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size == 0 && StillNamed(fd, path.c_str(), PathRule::kFollow))
    unlink(path.c_str());
}

}  // namespace

void ReadGypsyLedger(int32_t* gold, int16_t* gems) {
  *gold = 0;
  *gems = 0;
  const std::string path = LedgerPath();
  if (!file_exists(path.c_str())) return;
  SharedFile f(myopen(path.c_str(), "rb", SH_MY_DENYWR));
  if (!f) return;
  LockRankHold rank(LockRank::kLedger);
  uint8_t b[kLedgerSize] = {};
  if (io_pread(fileno(f.get()), b, sizeof b, 0) < 0) return;
  Decode(b, gold, gems);
}

bool UpdateGypsy(int32_t gold, int16_t gems, LedgerMode mode, Robber robber, GypsyLoot* loot) {
  const std::string path = LedgerPath();
  // "r+" creates a missing ledger; the write lock is held until the close.
  SharedFile f(myopen(path.c_str(), "r+b", SH_MY_DENYRW));
  if (!f) {
    ReportOpenError(OpenReport::kShowOnly, path);
    return false;
  }
  LockRankHold rank(LockRank::kLedger);
  const int fd = fileno(f.get());
  uint8_t b[kLedgerSize] = {};
  if (io_pread(fd, b, sizeof b, 0) < 0) {
    od_log_write("ERROR Reading: GYPSY.DAT");
    RemoveIfEmpty(fd, path);
    return false;
  }
  int32_t held_gold;
  int16_t held_gems;
  Decode(b, &held_gold, &held_gems);

  int32_t loot_gold = 0;
  int16_t loot_gems = 0;
  if (mode == LedgerMode::kDeposit) {
    // A deposit only ever adds: a negative purse (a bank overdrawn by an
    // action) pays in nothing rather than drawing on the gypsy's holding.
    if (gold < 0) gold = 0;
    if (gems < 0) gems = 0;
    if (static_cast<int64_t>(held_gold) + gold > kMaxGold)
      held_gold /= 2;
    else
      held_gold += gold;
    if (static_cast<int64_t>(held_gems) + gems > kMaxGems)
      held_gems = static_cast<int16_t>(held_gems / 2);
    else
      held_gems = static_cast<int16_t>(held_gems + gems);
  } else {
    loot_gold = l_rand(held_gold < 0 ? 0 : held_gold);
    loot_gems = g_rand(held_gems < 0 ? 0 : held_gems);
    held_gold -= loot_gold;
    held_gems = static_cast<int16_t>(held_gems - loot_gems);
  }

  uint8_t out[kLedgerSize];
  ByteWriter w{out};
  w.i32(held_gold);
  w.i16(held_gems);
  // Only the six bytes the ledger owns are rewritten; the rest stays.
  if (io_pwrite(fd, out, sizeof out, 0) != static_cast<ssize_t>(sizeof out)) {
    od_log_write("ERROR Writing: GYPSY.DAT");
    RemoveIfEmpty(fd, path);
    return false;
  }

  if (mode != LedgerMode::kDeposit) {
    PlayerRecord& who = robber == Robber::kCaller ? player : npc;
    who.gold = Sat32(static_cast<int64_t>(who.gold) + loot_gold);
    who.gems = Sat16(static_cast<int64_t>(who.gems) + loot_gems);
    if (loot != nullptr) *loot = GypsyLoot{loot_gold, loot_gems};
  }
  return true;
}

void ShowGypsyLoot(const GypsyLoot& loot) {
  od_printf("`dark Green`You successfully took `bright green`%ld`dark green` gold and "
            "`bright green`%d`dark green` gems!\n\r",
            static_cast<long>(loot.gold), loot.gems);
}
