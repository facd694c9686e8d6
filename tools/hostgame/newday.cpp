// newday: the host game's change of day on a board: the dead rise, the daily
// allowances come back, and the day number moves on.
#include <cstdint>
#include <cstdio>

#include "board.h"
#include "board_files.h"

// The host game's change of day on a board. NewDay first refuses a board whose PLAYER.DAT has no
// characters. It then makes one locked pass over every record, raising the dead to full hit points
// and restoring fights and skill uses, and counts the records that really differ. Last, it moves
// HOSTDAY.TXT on by one. kNewDayHelp is the text the usage message ends with.
const char* const kNewDayHelp =
    "newday touches, in PLAYER.DAT, for every character (deleted ones aside):\n"
    "  dead 5 (dead): dead = 0 and hit_points = max_hit_points\n"
    "  forest_fights = 15, player_fights = 3\n"
    "  skill_uses = skill_points (each of the three skills)\n"
    "and the host game's day number in HOSTDAY.TXT, which goes up by one.  A\n"
    "caller's last_day_on takes the new number when he next plays, so the\n"
    "module then resets its own daily counters (resurrections and the rest).\n";

int NewDay(const char* dir) {
  BoardPaths p = PathsOf(dir);
  if (CountPlayers(p) == 0) {
    std::fprintf(stderr, "hostgame: no characters in %sPLAYER.DAT (make-board first)\n",
                 p.host.c_str());
    return 1;
  }
  int risen = 0;
  int changed = UpdateEveryPlayer(p, [&risen](PlayerRecord& r) {
    const PlayerRecord before = r;
    if (r.dead == 5) {
      r.dead = 0;
      // A character whose max_hit_points is 0 or below rises with 1 hit point instead.
      r.hit_points = r.max_hit_points > 0 ? r.max_hit_points : int16_t{1};
      ++risen;
    }
    r.forest_fights = kForestFightsPerDay;
    r.player_fights = kPlayerFightsPerDay;
    for (int i = 0; i < 3; ++i) r.skill_uses[i] = r.skill_points[i];
    // True only when some field differs, so a character already at full allowances is not counted
    // in `changed`.
    return before.dead != r.dead || before.hit_points != r.hit_points ||
           before.forest_fights != r.forest_fights || before.player_fights != r.player_fights ||
           before.skill_uses[0] != r.skill_uses[0] || before.skill_uses[1] != r.skill_uses[1] ||
           before.skill_uses[2] != r.skill_uses[2];
  });
  if (changed < 0) {
    std::fprintf(stderr, "hostgame: cannot update %sPLAYER.DAT\n", p.host.c_str());
    return 1;
  }
  // The records are refreshed before the day is written, so a failing SetHostDay leaves refreshed
  // records under the old day. HostDay gives 1 when the file is missing, so the first newday makes
  // day 2.
  const int16_t today = HostDay(p);
  // At INT16_MAX the day stays put instead of wrapping; otherwise 41 becomes 42.
  const int16_t day = today < INT16_MAX ? static_cast<int16_t>(today + 1) : today;
  if (!SetHostDay(p, day)) {
    std::fprintf(stderr, "hostgame: cannot write %sHOSTDAY.TXT\n", p.host.c_str());
    return 1;
  }
  std::printf("Day %d begins on the board in %s: %d risen from the dead, %d characters "
              "refreshed.\n",
              day, p.host.c_str(), risen, changed);
  return 0;
}
