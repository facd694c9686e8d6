// The capped gold addition and the stake guard that gives an open game's stake
// back when the visit ends in the middle of it.
#include "games/stake.h"

#include <cassert>
#include <limits>

#include "host/saturate.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

bool g_active = false;
int64_t g_held = 0;
void (*g_previous_exit)() = nullptr;

void GiveBackOnExit() {
  if (g_held > 0) player.gold = AddGold(player.gold, g_held);
  g_held = 0;
  if (g_previous_exit != nullptr) g_previous_exit();
}

}  // namespace

int32_t AddGold(int32_t gold, int64_t amount) {
  return Sat32(static_cast<int64_t>(gold) + amount);
}

StakeGuard::StakeGuard() {
  assert(!g_active && "stake guards do not nest");
  g_active = true;
  g_held = 0;
  g_previous_exit = od_control.od_before_exit;
  od_control.od_before_exit = GiveBackOnExit;
}

StakeGuard::~StakeGuard() {
  od_control.od_before_exit = g_previous_exit;
  g_previous_exit = nullptr;
  g_held = 0;
  g_active = false;
}

void StakeGuard::Hold(int64_t amount) { g_held += amount; }
void StakeGuard::Release(int64_t amount) {
  assert(amount <= g_held && "releasing more than is held");
  g_held -= amount;
}
int64_t StakeGuard::held() const { return g_held; }
