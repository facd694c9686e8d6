// Prints the time to build the roster from a 10,000-record player file and
// the time of one record read plus write, each the median of repeated runs.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/roster.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy and takes index size/2, the upper middle for an even count; the 41 roster
// runs give index 20 and the 2001 I/O runs give index 1000.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every field is derived from i. For example, i = 25 gives level 1 + 25 % 12 = 2 and gold 1025.
PlayerRecord character(int i) {
  PlayerRecord r{};
  snprintf(r.raw_name, sizeof r.raw_name, "`%dPlayer %d", i % 10, i);
  snprintf(r.real_name, sizeof r.real_name, "Real Person %d", i);
  r.hit_points = 100;
  r.max_hit_points = 100;
  r.gold = 1000 + i;
  r.level = static_cast<int16_t>(1 + i % 12);
  r.married_to = -1;
  return r;
}

void write_file(const std::string& path, const std::vector<uint8_t>& b) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

}  // namespace

int main() {
  char templ[] = "/tmp/benchhostXXXXXX";
  if (mkdtemp(templ) == nullptr) return 1;
  const std::string root = templ;
  // Both paths must point at the temporary directory, with a trailing slash, before any roster or
  // record call, so the files written below are the ones read.
  snprintf(doorpath, sizeof doorpath, "%s/", root.c_str());
  snprintf(od_control.info_path, sizeof od_control.info_path, "%s/", root.c_str());

  constexpr int kPlayers = 10000;
  std::vector<uint8_t> players(kPlayers * FULL_RECORD_SIZE);
  for (int i = 0; i < kPlayers; ++i) {
    PlayerRecord r = character(i);
    // i = 5 + 97k up to 9999 gives 104 such records.
    if (i % 97 == 5) std::strcpy(r.raw_name, "X");  // a few deleted records
    // Records lie end to end: record i starts at byte i * FULL_RECORD_SIZE.
    encode_full_record(r, &players[i * FULL_RECORD_SIZE]);
  }
  write_file(root + "/PLAYER.DAT", players);
  std::vector<uint8_t> npcs(10 * FULL_RECORD_SIZE);
  for (int i = 0; i < 10; ++i) encode_full_record(character(90000 + i), &npcs[i * FULL_RECORD_SIZE]);
  write_file(root + "/NPC.DAT", npcs);
  const uint8_t day[2] = {12, 0};
  write_file(root + "/CURRENT.DAY", std::vector<uint8_t>(day, day + 2));

  std::vector<double> roster_ms;
  size_t listed = 0;
  // An odd run count makes the median one measured value.
  for (int run = 0; run < 41; ++run) {
    auto t0 = Clock::now();
    GetPlayersList(1);
    auto t1 = Clock::now();
    roster_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  // Counts the list left by the last GetPlayersList; this must happen before FreePlayersList.
  for (RosterNode* n = list; n != nullptr; n = n->next) ++listed;
  FreePlayersList();

  // Write every side record once so the reads find their owners.
  for (int i = 0; i < 200; ++i) {
    GetPlayerInfo(player, static_cast<int16_t>(i), 0);
    WritePlayerInfo(player, static_cast<int16_t>(i), 0);
  }
  std::vector<double> io_ms;
  for (int run = 0; run < 2001; ++run) {
    // 37 and 200 share no factor, so each block of 200 runs visits every account once; for
    // example, run 1 gives 37 and run 6 gives 22.
    const int16_t account = static_cast<int16_t>((run * 37) % 200);
    auto t0 = Clock::now();
    GetPlayerInfo(player, account, 0);
    // Changing the gold makes each write carry a different record.
    player.gold += 1;
    WritePlayerInfo(player, account, 0);
    auto t1 = Clock::now();
    io_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }

  std::printf("GetPlayersList over %d records (%zu listed): median %.3f ms  (target <= 20 ms)\n",
              kPlayers, listed, median(roster_ms));
  std::printf("GetPlayerInfo + WritePlayerInfo:            median %.4f ms (target <= 0.2 ms)\n",
              median(io_ms));
  std::error_code ec;
  // The error_code form means a failed cleanup does not throw.
  std::filesystem::remove_all(root, ec);
  return 0;
}
