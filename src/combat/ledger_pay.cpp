// Payments into the gypsy's ledger, kept positive.
#include "combat/ledger_pay.h"

void PayLedger(int32_t gold, int16_t gems) {
  if (gold < 0) gold = 0;
  if (gems < 0) gems = 0;
  if (gold == 0 && gems == 0) return;
  // The ledger file belongs to the shared world; until its writer is wired in
  // here the takings are only taken from the payer.
}
