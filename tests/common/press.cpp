// Typing keys into a program that may throw them away, and waiting for the
// screens that say they were taken.
#include "common/press.h"

#include <chrono>
#include <string>

#include "common/screen_text.h"

namespace {

int CountInOutput(const Terminal& t, std::string_view text) {
  return CountOf(WithoutEscapes(t.raw()), std::string(text));
}

}  // namespace

void Settle(Terminal& t) {
  for (size_t seen = t.raw().size();;) {
    t.pump(200);
    if (t.raw().size() == seen) return;
    seen = t.raw().size();
  }
}

bool PressUntil(Terminal& t, std::string_view key, std::string_view marker, int count) {
  for (int tries = 0; tries < 100; ++tries) {
    t.type(key);
    if (t.wait_until([&] { return CountInOutput(t, marker) >= count; }, 200)) return true;
  }
  return false;
}

bool PressUntilShown(Terminal& t, std::string_view key, std::string_view appears) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    Settle(t);  // a screen still being drawn has not reached its menu yet
    t.type(key);
    if (t.wait_for(appears, 3000)) return true;
  }
  return false;
}

int PressUntilExit(Terminal& t, std::string_view key) {
  for (int attempt = 0; attempt < 6 && t.running(); ++attempt) {
    Settle(t);
    t.type(key);
    const int code = t.wait_exit(3000);
    if (code != -1) return code;
  }
  return t.wait_exit(100);
}

bool WaitCount(Terminal& t, std::string_view text, int count, int timeout_ms) {
  return t.wait_until([&] { return CountInOutput(t, text) >= count; }, timeout_ms);
}

bool Answer(Terminal& t, std::string_view text, std::string_view keys, int timeout_ms) {
  if (!t.wait_for(text, timeout_ms)) return false;
  t.type(keys);
  return true;
}

bool WaitPastPrompts(Terminal& t, std::string_view text, std::string_view prompt,
                     std::string_view key, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  auto last_key = Clock::now() - std::chrono::seconds(1);
  // Polled rather than woken by output: a prompt may sit there silently.
  while (Clock::now() < deadline) {
    const std::string screen = t.screen_text();
    if (screen.find(prompt) == std::string::npos) {
      if (screen.find(text) != std::string::npos) return true;
    } else if (Clock::now() - last_key > std::chrono::milliseconds(300)) {
      last_key = Clock::now();
      t.type(key);
    }
    if (!t.running()) return false;
    t.pump(50);
  }
  return false;
}
