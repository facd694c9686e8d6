// The pass structure of the hot-key menu wait, written against a small
// environment so that the order of polls, actions and death checks can be tested.
#pragma once

#include <cctype>
#include <cstdint>

// An environment `Env` provides:
//   void discard_keys();        throws away every key already typed
//   char read_key();            next key without waiting, 0 when none
//   char wait_key();            blocks until a key arrives and returns it
//   bool wait_input(int ms);    waits up to ms for a key; true when one is
//                               waiting, false when none was at the end
//   int64_t now_ms();           a monotonic clock
//   void process_actions();     applies what other nodes sent
//   void check_alive();         the death check
//
// With poll_ms 0 (or less) the caller's key is waited for, then actions are
// processed and the death check runs once.  Otherwise every pass reads a key
// without waiting, processes actions on passes 0, 3, 6, ..., runs the death
// check and, when no key was read, waits out the poll period.  That wait ends
// as soon as a key arrives; the key then counts as read by the next pass, which
// is completed (actions when due, death check) before the key is returned.  A
// wait that runs out has just looked for a key, and that look is the next
// pass's read: looking at the caller's line costs more than the rest of a pass.
// The result is the key in upper case.
template <class Env>
char WaitOutPollPeriod(Env& env, int poll_ms) {
  const int64_t deadline = env.now_ms() + poll_ms;
  for (;;) {
    const int64_t left = deadline - env.now_ms();
    if (left <= 0) return env.read_key();
    if (!env.wait_input(static_cast<int>(left))) return 0;
    // A wake-up that brings no key does not start the next pass early.
    const char key = env.read_key();
    if (key != 0) return key;
  }
}

template <class Env>
char RunMenuPasses(Env& env, int poll_ms) {
  env.discard_keys();
  if (poll_ms <= 0) {
    char key = env.wait_key();
    env.process_actions();
    env.check_alive();
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  }
  char key = env.read_key();
  for (uint32_t pass = 0;; ++pass) {
    if (pass % 3 == 0) env.process_actions();
    env.check_alive();
    if (key != 0) return static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    key = WaitOutPollPeriod(env, poll_ms);
  }
}
