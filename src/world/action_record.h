// The action record: three 120-byte lines and thirteen signed changes, the
// unit of every effect one caller has on another (ACTION.n, 392 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/player_record.h"

constexpr size_t ACTION_LINE_SIZE = 120;
constexpr size_t ACTION_RECORD_SIZE = 392;

// The thirteen changes, in record order.
struct ActionChanges {
  int16_t hit_points;
  int16_t max_hit_points;
  int16_t charm;
  int32_t experience;
  int32_t gold;
  int32_t bank;
  int16_t lays;
  int16_t kids;
  int16_t strength;
  int16_t defense;
  int16_t forest_fights;
  int16_t player_fights;
  int16_t gems;
};

struct ActionRecord {
  char line[3][ACTION_LINE_SIZE];  // NUL-terminated within the field
  ActionChanges changes;
};

// Encodes field by field, little-endian.  Each line field is copied whole as it
// is held; a line that fills all 120 bytes is cut so the stored text ends.
void EncodeAction(const ActionRecord& record, uint8_t out[ACTION_RECORD_SIZE]);
// Decodes; every line comes back NUL-terminated within its field.
void DecodeAction(const uint8_t in[ACTION_RECORD_SIZE], ActionRecord& record);

// Copies `text` (may be null) into a 120-byte line field, cut to 119 bytes.
void SetActionLine(char field[ACTION_LINE_SIZE], const char* text);

// Adds every change to the matching field of `record`, saturating at the
// field's range instead of wrapping.  No other limit applies: hit points may
// pass the maximum or drop below 1.
void ApplyChanges(PlayerRecord& record, const ActionChanges& changes);

// True when every change is 0.
bool NoChanges(const ActionChanges& changes);
