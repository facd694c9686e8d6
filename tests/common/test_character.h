// The character record the whole-visit boards start from: a fighter whose
// strength, gold and weapon grow with the level, with its names all set alike.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/player_record.h"

// `name` as raw, shown and real name; hit points 20, weapon and armour number,
// gold 1000, defence 5 and strength 7 per level; 5000 in the bank, charm 11,
// 3 gems, entered at 12:30 and married to no one.  Header-only, so the test
// helpers' library needs none of the module's code.
inline PlayerRecord TestCharacter(const char* name, int16_t level) {
  PlayerRecord r{};
  std::strcpy(r.raw_name, name);
  std::strcpy(r.name, name);
  std::strcpy(r.real_name, name);
  r.hit_points = static_cast<int16_t>(20 * level);
  r.max_hit_points = r.hit_points;
  r.weapon_number = level;
  std::strcpy(r.weapon_name, "Short Sword");
  std::strcpy(r.armour_name, "Leather");
  r.armour_number = level;
  r.gold = 1000 * level;
  r.bank = 5000;
  r.defense = static_cast<int16_t>(5 * level);
  r.strength = static_cast<int16_t>(7 * level);
  r.charm = 11;
  r.level = level;
  r.gems = 3;
  std::strcpy(r.time_entered, "12:30");
  r.married_to = -1;
  return r;
}
