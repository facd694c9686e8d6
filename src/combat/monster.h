// The monster record fought as opponent kind 1, its 758-byte form shared with
// the area files, the loader MakeMonster and the fallback DefaultMonster.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t MONSTER_RECORD_SIZE = 758;

struct MonsterRecord {
  char name[31];
  uint8_t sex;                // 5 female, 0 male
  char desc_lines[6][80];
  char killed_message[80];    // shown when it dies
  char victory_message[80];   // shown when it kills the caller
  int16_t screen_number;      // fight screen "MONS%4.4d"
  int16_t level;
  int16_t hit_points;
  int16_t max_hit_points;
  char weapon_name[31];
  char armour_name[31];
  int16_t defense;
  int16_t strength;
  int32_t gold;
  int16_t gems;
  int32_t experience;
  int16_t reserved;           // kept from the file, not interpreted
};

// The current monster.
extern MonsterRecord monster;

// Field-by-field little-endian form.  Decoding NUL-terminates every text
// within its field.
void encode_monster(const MonsterRecord& m, uint8_t out[MONSTER_RECORD_SIZE]);
void decode_monster(const uint8_t in[MONSTER_RECORD_SIZE], MonsterRecord& m);

// Loads a monster of `level` from area file `area` (1 FOREST.MON, 2 CAVE.MON,
// 3 RIVER.MON, 4 DUNGEON.MON, 5 OCEAN.MON, 6 MYSTICAL.MON, 7 UNDEAD.MON, 8
// USERMADE.MOn for tier n) in the module directory and scales it.  1 when loaded; 0 when the default monster was
// made instead (missing or unreadable file, with a message except for area 8).
int16_t MakeMonster(int16_t level, int16_t area);

// Fills `monster` with the default monster of `level`.
void DefaultMonster(int16_t level);
