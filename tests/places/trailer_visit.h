// The way into Minerva's trailer from the trail and back out, for the whole
// visits of the trailer's tests: each step reports what the screen held when
// it did not come.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/trail_board.h"

// From the trail into the trailer's menu.
inline ::testing::AssertionResult IntoTrailer(Terminal& t) {
  // Her wagon is shown alone until a key; a key sent while it is drawn
  // would only stop the drawing.
  bool drawn = false;
  for (int attempt = 0; attempt < 4 && !drawn; ++attempt) {
    t.clear_raw();
    t.type("V");
    drawn = t.wait_until([&] { return !t.raw().empty(); }, 3000);
  }
  Settle(t);
  t.type(" ");
  if (!t.wait_for("E)xit the trailer", TrailBoard::kTimeout))
    return ::testing::AssertionFailure() << "no trailer menu; the screen:\n" << t.screen_text();
  return ::testing::AssertionSuccess();
}

// A caller started on `board` (as TrailBoard::Enter takes them, the
// arguments) and brought into the trailer's menu; null, the failure
// reported, when the trail or the trailer never came.
inline std::unique_ptr<Terminal> EnterTrailer(TrailBoard& board, int node = 1, int16_t account = 2,
                                              bool plain = false, unsigned seed = 7, bool remote = false) {
  auto t = board.Enter(node, account, plain, seed, remote);
  if (t == nullptr) return nullptr;
  const ::testing::AssertionResult in = IntoTrailer(*t);
  if (!in) {
    ADD_FAILURE() << in.message();
    return nullptr;
  }
  return t;
}

// Leaves the trailer and the trail: the visit ends with exit code 0.
inline ::testing::AssertionResult LeaveTrailer(Terminal& t) {
  if (!PressUntilShown(t, "E", "J)ourney back"))
    return ::testing::AssertionFailure() << "no trail after E; the screen:\n" << t.screen_text();
  // The trail shows at once (the screen saved on the way in), then is drawn
  // afresh before its menu waits: let it settle before the key.
  Settle(t);
  const int code = PressUntilExit(t, "J");
  if (code != 0) return ::testing::AssertionFailure() << "the visit ended with " << code;
  return ::testing::AssertionSuccess();
}

// A key ends the report or window on the screen; the trailer's menu comes
// back and the caller leaves it and the trail.
inline ::testing::AssertionResult BackOutOfTrailer(Terminal& t) {
  t.type(" ");
  if (!t.wait_for("E)xit the trailer", TrailBoard::kTimeout))
    return ::testing::AssertionFailure() << "no trailer menu after the key; the screen:\n" << t.screen_text();
  return LeaveTrailer(t);
}
