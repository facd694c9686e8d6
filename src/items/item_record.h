// The item files TREASURE.DAT and SPECIAL.DAT: their 701-byte records, the
// current treasure read from them, and the dice roll of the bonuses.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t TREASURE_RECORD_SIZE = 701;

struct TreasureRecord {
  char name[31];
  char desc_lines[6][80];     // shown when the item is viewed
  char use_message[80];       // after a use that leaves uses
  char used_up_message[80];   // after the last use
  int16_t picture;            // view screen "OBJS%4.4d"
  int16_t reserved_673;       // not interpreted here
  int32_t value_gold;
  int16_t value_gems;
  int16_t reserved_681;       // not interpreted here
  int16_t uses;               // uses it comes with; 0 = works while carried
  int16_t defense_dice;
  int16_t strength_dice;
  int16_t hit_point_dice;
  int16_t max_hit_point_dice;
  int16_t charm_dice;
  int16_t gold_dice;
  int16_t gems_dice;
  int16_t experience_dice;
};

// The one item record held in memory.
extern TreasureRecord current_treasure;

void encode_treasure(const TreasureRecord& t, uint8_t out[TREASURE_RECORD_SIZE]);
// NUL-terminates every text within its field.
void decode_treasure(const uint8_t in[TREASURE_RECORD_SIZE], TreasureRecord& t);

// Reads item `item` (negative: record -item of SPECIAL.DAT, positive: record
// item of TREASURE.DAT) into current_treasure.  1 when read; 0 when the file
// is missing or cannot be opened (with a message and a log line), or holds no
// such record, or item is 0; current_treasure is then unchanged.
int16_t GetTreasureData(int16_t item);

// |count| draws of g_rand(sides), added for a positive count and taken away
// for a negative one, saturated into 16 bits.
int16_t DieRoll(int16_t count, int16_t sides);

// Adds the current treasure's bonuses to the caller, each saturated into its
// field (hit points are not capped at the maximum here).
void ApplyTreasureBonuses();
