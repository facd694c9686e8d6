// Payments into the gypsy's ledger, kept positive.
#include "combat/ledger_pay.h"

#include "world/gypsy_ledger.h"

bool PayLedger(int32_t gold, int16_t gems) {
  if (gold < 0) gold = 0;
  if (gems < 0) gems = 0;
  if (gold == 0 && gems == 0) return true;
  return UpdateGypsy(gold, gems, LedgerMode::kDeposit);
}
