// The demons of old: for each name, what its deed takes from the victim, the
// lines of the victim's mail and what it takes from the summoner.
#pragma once

#include <cstdint>

#include "host/player_record.h"
#include "world/action_record.h"

struct DemonDeed {
  bool gems_reach_victim;  // given: the delivery carries a gems change
  ActionChanges changes;   // taken from the victim, as negative numbers
  ActionChanges summoner;  // taken from the summoner once the deed is done
  char line2[120];
  char line3[120];
};

struct DemonRow {
  const char* key;  // matched without regard to case, as a whole
  // Fills the deed from the victim `v` and the summoner `s`.
  void (*deed)(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d);
};

// The 27 demons in the order names are matched.
const DemonRow* DemonTable(int* count);

// The row for `name` (case ignored), or null.
const DemonRow* FindDemon(const char* name);
