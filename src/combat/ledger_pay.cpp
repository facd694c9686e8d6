// Payments into the gypsy's ledger, kept positive.
#include "combat/ledger_pay.h"

#include "world/gypsy_ledger.h"
#include "world/settlement.h"

// Negative amounts count as 0. When both amounts are 0, nothing is written and the call reports
// success.
bool PayLedger(int32_t gold, int16_t gems) {
  if (gold < 0) gold = 0;
  if (gems < 0) gems = 0;
  if (gold == 0 && gems == 0) return true;
  return UpdateGypsy(gold, gems, LedgerMode::kDeposit);
}

// The caller's pouch and bank enter the settlement as negative changes, while the ledger receives
// only amounts above zero.
void PayMinerva(int32_t gold, int32_t bank, int32_t ledger_gold, int16_t gems) {
  Settlement s;
  s.caller_gold = -int64_t{gold};
  s.caller_bank = -int64_t{bank};
  s.ledger_gold = ledger_gold > 0 ? ledger_gold : 0;
  s.ledger_gems = gems > 0 ? gems : 0;
  Settle(s);
}
