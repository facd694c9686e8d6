// The settlement helper: the held stake, and the caller's record, non-player
// records and the ledger written in the documented order.
#include "world/settlement.h"

#include <strings.h>

#include <cassert>
#include <cstdio>
#include <string>

#include "host/host_log.h"
#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/record_files.h"
#include "host/saturate.h"
#include "host/share.h"
#include "host/state.h"
#include "world/gypsy_ledger.h"

namespace {

// The held stake lives with the record writer, which puts it on disk.
void SetHeld(int64_t amount) {
  assert(amount >= 0 && "more released than was held");
  SetGoldInPlay(amount);
}

}  // namespace

// Only the 236-byte record changes; the side file holds no gold.
bool ChangeNpcPurse(NpcChange& c) {
  const std::string path = record_files(kNpcFile, true).record_path;
  if (c.account < 0 || !file_exists(path.c_str())) return false;
  SharedFile f(myopen(path.c_str(), "r+b", SH_MY_DENYRW));
  if (!f) return false;
  const int fd = fileno(f.get());
  const off_t at = static_cast<off_t>(c.account) * static_cast<off_t>(FULL_RECORD_SIZE);
  uint8_t bytes[FULL_RECORD_SIZE];
  if (io_pread(fd, bytes, sizeof bytes, at) != static_cast<ssize_t>(sizeof bytes)) return false;
  PlayerRecord record{};
  decode_full_record(bytes, record);
  // Another node may have replaced the character meanwhile: his record is
  // not ours to change.
  if (c.name != nullptr && strcasecmp(record.name, c.name) != 0) return false;
  record.gold = AddGold(record.gold, c.gold);
  record.bank = AddGold(record.bank, c.bank);
  // Two tables on two nodes may each have played him from the purse they
  // read: a loss larger than his purse comes from his bank, and what the bank
  // lacks the house puts in, as it refills a broke opponent at the table.
  if (record.gold < 0) {
    record.bank = AddGold(record.bank, record.gold);
    record.gold = 0;
  }
  if (record.bank < 0) record.bank = 0;
  c.gold_now = record.gold;
  c.bank_now = record.bank;
  if (c.gold == 0 && c.bank == 0) return true;
  encode_full_record(record, bytes);
  if (io_pwrite(fd, bytes, sizeof bytes, at) != static_cast<ssize_t>(sizeof bytes)) {
    host_log("ERROR Writing: %s", path.c_str());
    return false;
  }
  return true;
}

SettleStatus Settle(Settlement& s) {
  assert(s.stake >= 0 && s.stake <= GoldInPlay() && "a settlement decides only what is held");
  assert(s.npc_count >= 0 && s.npc_count <= kMaxNpcChanges);
  SetHeld(GoldInPlay() - s.stake);
  player.gold = AddGold(player.gold, s.caller_gold);
  player.bank = AddGold(player.bank, s.caller_bank);

  SettleStatus status = SettleStatus::kWritten;
  auto failed = [&status](SettleStatus step) {
    if (status == SettleStatus::kWritten) status = step;
  };
  if (!WritePlayerInfo(player, player.account, kPlayerFile)) failed(SettleStatus::kCallerUnwritten);
  for (int i = 0; i < s.npc_count; ++i) {
    if (!ChangeNpcPurse(s.npcs[i])) failed(SettleStatus::kNpcUnwritten);
  }
  if (s.ledger_gold != 0 || s.ledger_gems != 0) {
    if (!UpdateGypsy(s.ledger_gold, s.ledger_gems, LedgerMode::kDeposit)) failed(SettleStatus::kLedgerUnwritten);
  }
  return status;
}

void HoldStake(int64_t amount) {
  assert(amount >= 0 && "a stake is never negative");
  player.gold = AddGold(player.gold, -amount);
  SetHeld(GoldInPlay() + amount);
}

int64_t HeldStake() { return GoldInPlay(); }

void ForfeitStake() { SetHeld(0); }
