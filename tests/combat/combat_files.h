// Test boards for the fight, spell, pack and death tests: their characters
// (DriverCharacter, common/test_character.h) and the special items.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/temp_dir.h"
#include "common/test_character.h"
#include "host/record_codec.h"

inline TreasureRecord Item(const char* name, int16_t uses) {
  TreasureRecord t{};
  std::snprintf(t.name, sizeof t.name, "%s", name);
  std::snprintf(t.desc_lines[0], sizeof t.desc_lines[0], "A fine %s.", name);
  std::snprintf(t.use_message, sizeof t.use_message, "You use the %s.", name);
  std::snprintf(t.used_up_message, sizeof t.used_up_message, "The %s is gone.", name);
  t.picture = 1;
  t.uses = uses;
  return t;
}

// SPECIAL.DAT with records 1..32: fillers, the healing potions (6 and 7, one
// hit-point die), the reagents (13, 17..32 without 26) and the flowers (14).
inline std::vector<TreasureRecord> SpecialItems() {
  std::vector<TreasureRecord> items;
  for (int k = 1; k <= 32; ++k) {
    char name[31];
    std::snprintf(name, sizeof name, "Filler %d", k);
    TreasureRecord t = Item(name, 1);
    if (k == 6 || k == 7) {
      t = Item(k == 6 ? "Healing Potion" : "Greater Potion", 3);
      t.hit_point_dice = 1;
    } else if (k == 14) {
      t = Item("Flowers", 0);
    } else if (k == 13 || (k >= 17 && k != 26)) {
      std::snprintf(name, sizeof name, "Reagent %d", k);
      t = Item(name, 5);
    }
    items.push_back(t);
  }
  return items;
}
