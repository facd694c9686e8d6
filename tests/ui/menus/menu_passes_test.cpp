// The menu wait's pass structure against a scripted clock and keyboard: what is
// thrown away, when actions and the death check run, when a key is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/menu_passes.h"
#include "ui/tick_wait.h"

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

// A pass without a key lasts mswait(polltime) in whole 55 ms ticks, one tick
// more when the multitasker is Windows; a negative poll time still polls.
TEST(MenuPasses, PassLastsWhatMswaitWould) {
  struct Case {
    int polltime, time_op;
    int pass_ms;
    int passes_in_a_second;  // death checks up to a key at 1000 ms, its own pass included
  } cases[] = {
      {5, 0, 55, 20},      {50, 0, 55, 20},    {65, 0, 110, 11},  {500, 0, 495, 4},
      {50, 6, 110, 11},    {50, 5, 55, 20},    {-5, 0, 55, 20},   {-25536, 0, 55, 20},
      {32767, 0, 30030, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuPassMs(c.polltime, c.time_op), c.pass_ms) << c.polltime << "/" << c.time_op;
    ScriptedMenu menu;
    menu.arrivals = {{1000, 'k'}};
    EXPECT_EQ(RunMenuPasses(menu, MenuPassMs(c.polltime, c.time_op)), 'K');
    const auto checks = std::count(menu.log.begin(), menu.log.end(), 'L');
    EXPECT_EQ(checks, c.passes_in_a_second) << c.polltime << "/" << c.time_op;
    EXPECT_EQ(menu.now, 1000) << "the key is answered when it comes";
  }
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
