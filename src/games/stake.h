// Gold the games hold for the caller while a card, a hand or a bet is open,
// and the capped addition every payout goes through.
#pragma once

#include <cstdint>

// `gold` + `amount`, kept within the signed 32-bit range of a gold field.
int32_t AddGold(int32_t gold, int64_t amount);

// While a stake guard lives, gold taken from the caller for a game that is not
// yet decided is counted in it.  If the visit ends meanwhile (hang-up,
// time-out), the kit's exit hook first gives that gold back to `player`, then
// runs the hook that was installed before (which writes the record), so a
// broken-off game neither keeps nor creates gold.  Guards do not nest.
class StakeGuard {
 public:
  StakeGuard();
  ~StakeGuard();
  StakeGuard(const StakeGuard&) = delete;
  StakeGuard& operator=(const StakeGuard&) = delete;

  // Gold just taken from the caller for the open game.
  void Hold(int64_t amount);
  // That gold's game is decided: it was paid out, lost or handed back.
  void Release(int64_t amount);
  int64_t held() const;
};
