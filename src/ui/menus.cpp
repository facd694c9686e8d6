// GetMenu: the hot-key wait every place calls, which lets other nodes' actions
// take effect and runs the death check while the caller makes up his mind.
#include "ui/menus.h"

#include <ctime>

#include "host/settings.h"
#include "kit/od.h"
#include "ui/menu_passes.h"
#include "ui/tick_wait.h"

namespace {

MenuHook process_actions_hook = nullptr;
MenuHook check_alive_hook = nullptr;
bool queue_watched = false;

// The live environment of the pass loop: the kit's keys and wait, the
// monotonic clock, the action queue and the death check.
struct LiveMenu {
  void discard_keys() { od_clear_keybuffer(); }  // also drains what the line holds
  char read_key() { return od_get_key(false); }
  char wait_key() { return od_get_key(true); }
  // The kit's wait sleeps in the kernel and wakes at once when a key arrives;
  // the multitasker setting (time_op) only lengthens the pass (MenuPassMs).
  // A wait that the node's own action queue ends early (a watch on the queue
  // file, where the kernel offers one) applies it at once and waits on.  While
  // the queue is watched no pass is needed before a key comes: the wait lasts
  // until the key, with a look at the queue every five seconds in case a
  // wake-up found it still held by its sender (whose close wakes us again) or
  // an event went missing.  An idle node wakes that seldom, so a large board
  // of waiting callers costs next to nothing.
  bool wait_input(int ms) {
    constexpr int kWatchedLookMs = 5000;
    const int64_t deadline = now_ms() + ms;
    bool woken = false;
    while (!od_wait_input_or_wake(queue_watched ? kWatchedLookMs : ms, &woken)) {
      if (!queue_watched) {
        ms = static_cast<int>(deadline - now_ms());
        if (ms <= 0) return false;
      }
      process_actions();
      check_alive();
    }
    return true;
  }
  int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  void process_actions() {
    if (process_actions_hook != nullptr) process_actions_hook();
  }
  void check_alive() {
    if (check_alive_hook != nullptr) check_alive_hook();
  }
};

}  // namespace

void SetMenuHooks(MenuHook process_actions, MenuHook check_alive) {
  process_actions_hook = process_actions;
  check_alive_hook = check_alive;
}

void SetMenuQueueWatch(bool watched) { queue_watched = watched; }

// A pass that sees no key lasts what mswait(polltime) and the yield to the
// multitasker would; a key still ends the wait at once.
char GetMenu() {
  LiveMenu live;
  const int pass_ms = settings.polltime == 0 ? 0 : MenuPassMs(settings.polltime, settings.time_op);
  return RunMenuPasses(live, pass_ms);
}
