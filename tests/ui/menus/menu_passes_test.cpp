// The menu wait's pass structure against a scripted clock and keyboard: what is
// thrown away, when actions and the death check run, when a key is answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/menu_passes.h"

namespace {

// Keys arrive at scripted times; waits advance a fake clock.  The log records
// D (keys discarded), K (blocking key read), A (actions), L (death check).
struct ScriptedMenu {
  std::vector<std::pair<int64_t, char>> arrivals;  // in time order
  std::vector<int64_t> empty_wakes;                // wake-ups that bring no key
  size_t next_arrival = 0, next_wake = 0;
  std::deque<char> typed;
  int64_t now = 0;
  int waits = 0;
  std::string log;

  void arrive() {
    while (next_arrival < arrivals.size() && arrivals[next_arrival].first <= now)
      typed.push_back(arrivals[next_arrival++].second);
  }
  void discard_keys() {
    arrive();
    typed.clear();
    log += 'D';
  }
  char read_key() {
    arrive();
    if (typed.empty()) return 0;
    char key = typed.front();
    typed.pop_front();
    return key;
  }
  char wait_key() {
    log += 'K';
    if (typed.empty() && next_arrival < arrivals.size()) now = arrivals[next_arrival].first;
    return read_key();
  }
  bool wait_input(int ms) {
    ++waits;
    arrive();
    if (!typed.empty()) return true;
    const int64_t until = now + ms;
    const int64_t key_at = next_arrival < arrivals.size() ? arrivals[next_arrival].first : INT64_MAX;
    const int64_t wake_at = next_wake < empty_wakes.size() ? empty_wakes[next_wake] : INT64_MAX;
    if (wake_at <= until && wake_at < key_at) {
      now = wake_at;
      ++next_wake;
      return true;
    }
    if (key_at <= until) {
      now = key_at;
      arrive();
      return true;
    }
    now = until;
    return false;
  }
  int64_t now_ms() { return now; }
  void process_actions() { log += 'A'; }
  void check_alive() { log += 'L'; }
};

TEST(MenuPasses, ActionsEveryThirdPassDeathCheckEveryPassKeyAnsweredAtOnce) {
  struct Case {
    int64_t key_at;     // the key typed while the menu waits (poll period 50)
    const char* log;    // expected order of discards, actions, death checks
  } cases[] = {
      {1, "DALL"},             // arrives in pass 0's wait, returned by pass 1
      {120, "DALLLAL"},        // pass 2's wait: pass 3 is due for actions
      {170, "DALLLALL"},       // pass 3's wait: pass 4 only checks death
      {300, "DALLLALLLAL"},    // the very end of pass 5's wait
  };
  for (const Case& c : cases) {
    ScriptedMenu menu;
    menu.arrivals = {{c.key_at, 'b'}};
    EXPECT_EQ(RunMenuPasses(menu, 50), 'B') << "key at " << c.key_at;
    EXPECT_EQ(menu.log, c.log) << "key at " << c.key_at;
    // No wait after the key arrived: it is answered when it comes.
    EXPECT_EQ(menu.now, c.key_at) << "key at " << c.key_at;
  }
}

TEST(MenuPasses, KeysTypedAheadNeverSelect) {
  ScriptedMenu menu;
  menu.arrivals = {{0, 'x'}, {0, 'y'}, {75, 'n'}};
  EXPECT_EQ(RunMenuPasses(menu, 50), 'N');
  EXPECT_EQ(menu.log, "DALLL");  // typed in pass 1's wait, answered by pass 2

  ScriptedMenu blocking;
  blocking.arrivals = {{0, 'x'}, {4000, 'q'}};
  EXPECT_EQ(RunMenuPasses(blocking, 0), 'Q');
}

TEST(MenuPasses, PollTimeZeroWaitsForTheKeyThenProcessesOnce) {
  ScriptedMenu menu;
  menu.arrivals = {{9000, 'e'}};
  EXPECT_EQ(RunMenuPasses(menu, 0), 'E');
  EXPECT_EQ(menu.log, "DKAL");  // actions and the death check only after the key
  EXPECT_EQ(menu.waits, 0);
}

TEST(MenuPasses, WakeUpWithoutAKeyDoesNotStartAPassEarly) {
  ScriptedMenu menu;
  menu.empty_wakes = {20, 30, 110};
  menu.arrivals = {{120, 'z'}};
  EXPECT_EQ(RunMenuPasses(menu, 50), 'Z');
  EXPECT_EQ(menu.log, "DALLLAL");  // the same passes as without the wake-ups
  EXPECT_EQ(menu.now, 120);
}

TEST(MenuPasses, OnlyLettersAreRaised) {
  struct Case {
    char typed, returned;
  } cases[] = {{'q', 'Q'}, {'Q', 'Q'}, {'3', '3'}, {'\r', '\r'}, {'\x82', '\x82'}};
  for (const Case& c : cases) {
    ScriptedMenu menu;
    menu.arrivals = {{10, c.typed}};
    EXPECT_EQ(RunMenuPasses(menu, 50), c.returned) << int(static_cast<unsigned char>(c.typed));
  }
}

}  // namespace
