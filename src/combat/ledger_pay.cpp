// Payments into the gypsy's ledger, kept positive.
#include "combat/ledger_pay.h"

#include "world/gypsy_ledger.h"

void PayLedger(int32_t gold, int16_t gems) {
  if (gold < 0) gold = 0;
  if (gems < 0) gems = 0;
  if (gold == 0 && gems == 0) return;
  UpdateGypsy(gold, gems, 0, 0);
}
