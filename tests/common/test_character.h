// The character records test boards start from: for whole visits, a fighter
// whose strength, gold and weapon grow with the level, with its names all set
// alike; for the small drivers, a bare character the test fills in.
#pragma once

#include <cstdint>
#include <cstdio>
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

// `name` as raw and shown name and "Real <name>" as real name, a short sword
// and a leather vest, 30 of 40 hit points at level 12, married to no one;
// every other field zero, for the test to set.
inline PlayerRecord DriverCharacter(const char* name) {
  PlayerRecord r{};
  std::snprintf(r.raw_name, sizeof r.raw_name, "%s", name);
  std::snprintf(r.name, sizeof r.name, "%s", name);
  std::snprintf(r.real_name, sizeof r.real_name, "Real %s", name);
  std::snprintf(r.weapon_name, sizeof r.weapon_name, "Short Sword");
  std::snprintf(r.armour_name, sizeof r.armour_name, "Leather Vest");
  r.hit_points = 30;
  r.max_hit_points = 40;
  r.level = 12;
  r.married_to = -1;
  return r;
}
