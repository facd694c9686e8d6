// The crash sweep: runs of one paid action with the process stopped at each
// write in turn, and the money on disk compared with what was shown.
#include "common/crash_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/screen_text.h"
#include "common/temp_dir.h"
#include "host/io_seam.h"
#include "host/record_codec.h"

using sweep::PlainOutput;

namespace {

constexpr int kKilled = 128 + 9;  // wait_exit's code for SIGKILL
constexpr int kMaxWrites = 200;   // a paid action writes far fewer

// The money of a board: the caller's gold + bank, each non-player record's,
// and the ledger's gold, in the settlement's write order.
using Purses = std::vector<int64_t>;

// When not empty, the script helpers drop the line as soon as this text shows.
std::string g_hang_up_at;
int g_hang_up_count = 1;
bool g_hung_up = false;

int64_t RecordMoney(const std::string& bytes, size_t index) {
  const size_t at = index * FULL_RECORD_SIZE;
  if (bytes.size() < at + FULL_RECORD_SIZE) return 0;
  PlayerRecord r{};
  decode_full_record(reinterpret_cast<const uint8_t*>(bytes.data() + at), r);
  return static_cast<int64_t>(r.gold) + r.bank;
}

Purses ReadPurses(const PaidAction& a, const std::string& dir) {
  Purses p;
  std::string players = ReadWholeFile(dir + "/" + a.player_file);
  p.push_back(RecordMoney(players, 0));
  std::string npcs = ReadWholeFile(dir + "/" + a.npc_file);
  if (npcs == "<missing>") npcs.clear();
  for (size_t i = 0; i < npcs.size() / FULL_RECORD_SIZE; ++i) p.push_back(RecordMoney(npcs, i));
  const std::string ledger = ReadWholeFile(dir + "/" + a.ledger_file);
  int32_t gold = 0;
  if (ledger != "<missing>" && ledger.size() >= 4) std::memcpy(&gold, ledger.data(), 4);  // little-endian host
  p.push_back(gold);
  return p;
}

// True when the hang-up text has shown and the line is still up.
bool HangUpDue(const Terminal& t) {
  return !g_hung_up && !g_hang_up_at.empty() && CountOf(PlainOutput(t), g_hang_up_at) >= g_hang_up_count;
}

// True once the hang-up text has shown (and the line is dropped).
bool HungUp(Terminal& t) {
  if (g_hung_up) return true;
  if (!HangUpDue(t)) return false;
  t.hangup();
  g_hung_up = true;
  return true;
}

struct Run {
  int exit_code = -1;
  Shown shown;
  Purses before, after;
};

// One run on a fresh board: stopped at write `stop_at` (0 = never), the line
// dropped at the action's show (or never).
Run PlayOnce(const PaidAction& a, int stop_at, bool hang_up, bool sweep) {
  TempDir dir;
  a.make_board(dir.path());
  Run run;
  run.before = ReadPurses(a, dir.path());
  Terminal::Options options;
  options.argv = {a.driver, dir.path()};
  options.argv.insert(options.argv.end(), a.args.begin(), a.args.end());
  if (sweep) options.argv.insert(options.argv.end(), a.sweep_args.begin(), a.sweep_args.end());
  options.env = {"VORNAS_SEED=4242", std::string(kStopAtWriteVariable) +
                                         (stop_at > 0 ? "=" + std::to_string(stop_at) : "")};
  options.cwd = dir.path();
  options.cp437_wire = true;
  {
    Terminal t(options);
    g_hang_up_at = hang_up ? a.show_starts : "";
    g_hang_up_count = a.show_count;
    g_hung_up = false;
    run.shown = a.play(t);
    HungUp(t);
    run.exit_code = t.wait_exit(20000);
    g_hang_up_at.clear();
  }
  run.after = ReadPurses(a, dir.path());
  return run;
}

std::string Describe(const Purses& p) {
  std::string s;
  for (int64_t v : p) s += std::to_string(v) + " ";
  return s;
}

}  // namespace

namespace sweep {

std::string PlainOutput(const Terminal& t) { return WithoutEscapes(t.raw()); }

int CountIn(const Terminal& t, const std::string& text) { return CountOf(PlainOutput(t), text); }

bool PressUntil(Terminal& t, const std::string& key, const std::string& marker, int count) {
  if (CountOf(PlainOutput(t), marker) >= count) return !HungUp(t);
  for (int tries = 0; tries < 100; ++tries) {
    if (HungUp(t) || !t.running()) return false;
    t.type(key);
    if (t.wait_until([&] { return HangUpDue(t) || CountOf(PlainOutput(t), marker) >= count; }, 200)) {
      return !HungUp(t) && CountOf(PlainOutput(t), marker) >= count;
    }
  }
  return false;
}

bool WaitCount(Terminal& t, const std::string& text, int count, int timeout_ms) {
  if (HungUp(t)) return false;
  t.wait_until([&] { return HangUpDue(t) || CountOf(PlainOutput(t), text) >= count; }, timeout_ms);
  return !HungUp(t) && CountOf(PlainOutput(t), text) >= count;
}

}  // namespace sweep

void SweepCrashes(const PaidAction& a) {
  SCOPED_TRACE(a.name);
  const Run full = PlayOnce(a, 0, false, true);
  ASSERT_EQ(full.exit_code, 0) << "the action did not play to its end";
  ASSERT_TRUE(full.shown.result) << "the script saw no outcome";
  ASSERT_EQ(full.before.size(), full.after.size());
  // Conservation: every purse moved by exactly what the caller was shown.
  const size_t n = full.before.size();
  int64_t opponents = 0;
  for (size_t i = 1; i + 1 < n; ++i) opponents += full.after[i] - full.before[i];
  EXPECT_EQ(full.after[0] - full.before[0], full.shown.caller) << "the caller's record";
  EXPECT_EQ(opponents, full.shown.opponents) << "the opponents' records";
  EXPECT_EQ(full.after[n - 1] - full.before[n - 1], full.shown.ledger) << "the ledger";

  bool got_through = false;
  int stops = 0;
  for (int stop = 1; stop <= kMaxWrites && !got_through; ++stop) {
    SCOPED_TRACE("stopped at write " + std::to_string(stop));
    const Run run = PlayOnce(a, stop, false, true);
    got_through = run.exit_code != kKilled;
    if (got_through) {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(Describe(run.after), Describe(full.after));
      break;
    }
    ++stops;
    ASSERT_EQ(Describe(run.before), Describe(full.before));
    // Each purse whole before or whole after, the changed ones a prefix.
    bool later_changed_allowed = true;
    for (size_t i = 0; i < n; ++i) {
      const bool at_end = run.after[i] == full.after[i];
      EXPECT_TRUE(at_end || run.after[i] == full.before[i])
          << "purse " << i << " is neither before nor after: " << Describe(run.after);
      if (full.after[i] == full.before[i]) continue;
      if (at_end) {
        EXPECT_TRUE(later_changed_allowed) << "purse " << i << " written before an earlier one: "
                                           << Describe(run.after);
      } else {
        later_changed_allowed = false;
      }
    }
    if (run.shown.result) {
      EXPECT_EQ(Describe(run.after), Describe(full.after)) << "the outcome was shown but is not on disk";
    }
  }
  EXPECT_TRUE(got_through) << "no run got through " << kMaxWrites << " writes";
  std::printf("%s: stopped at each of %d writes\n", a.name.c_str(), stops);
}

void CheckHangUpEqualsWatching(const PaidAction& a) {
  SCOPED_TRACE(a.name);
  // Watched to the end (without the waits: they draw nothing), then the line
  // dropped in the middle of the show, waits and all.
  const Run watched = PlayOnce(a, 0, false, true);
  ASSERT_EQ(watched.exit_code, 0);
  ASSERT_TRUE(watched.shown.result);
  const Run dropped = PlayOnce(a, 0, true, false);
  EXPECT_FALSE(dropped.shown.result) << "the line was dropped only after the end was shown";
  EXPECT_EQ(Describe(dropped.after), Describe(watched.after));
}
