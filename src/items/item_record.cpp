// The item files' 701-byte records, the reader of one record into the current
// treasure, the dice roll and the bonuses an item gives.
#include "items/item_record.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_log.h"
#include "host/little_endian.h"
#include "host/saturate.h"
#include "host/share.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"

// The single shared record: each successful GetTreasureData overwrites it, and inventory code
// reads the item's name, messages and dice from it afterwards.
TreasureRecord current_treasure;

// The record's fields, in file order, fill exactly one record.
static_assert(31 + 6 * 80 + 80 + 80 + 2 + 2 + 4 + 11 * 2 == TREASURE_RECORD_SIZE);


// The layout is the 671 bytes of text (31 + 6*80 + 80 + 80), then picture at 671, reserved_673,
// 4-byte gold at 675, and eleven 16-bit fields from 679 to 700.
void encode_treasure(const TreasureRecord& t, uint8_t out[TREASURE_RECORD_SIZE]) {
  ByteWriter w{out};
  w.text(t.name, sizeof t.name);
  for (const auto& line : t.desc_lines) w.text(line, sizeof line);
  w.text(t.use_message, sizeof t.use_message);
  w.text(t.used_up_message, sizeof t.used_up_message);
  for (int16_t v : {t.picture, t.reserved_673}) w.i16(v);
  w.i32(t.value_gold);
  for (int16_t v : {t.value_gems, t.reserved_681, t.uses, t.defense_dice, t.strength_dice,
                    t.hit_point_dice, t.max_hit_point_dice, t.charm_dice, t.gold_dice,
                    t.gems_dice, t.experience_dice})
    w.i16(v);
  // The writer must end exactly at byte 701; a field added or resized in one list and not the
  // other trips this assert.
  assert(w.p == out + TREASURE_RECORD_SIZE);
}

// Fields are read in the same order encode_treasure writes them; the two functions must change
// together.
void decode_treasure(const uint8_t in[TREASURE_RECORD_SIZE], TreasureRecord& t) {
  ByteReader r{in};
  r.text(t.name, sizeof t.name);
  for (auto& line : t.desc_lines) r.text(line, sizeof line);
  r.text(t.use_message, sizeof t.use_message);
  r.text(t.used_up_message, sizeof t.used_up_message);
  t.picture = r.i16();
  t.reserved_673 = r.i16();
  t.value_gold = r.i32();
  for (int16_t* v : {&t.value_gems, &t.reserved_681, &t.uses, &t.defense_dice, &t.strength_dice,
                     &t.hit_point_dice, &t.max_hit_point_dice, &t.charm_dice, &t.gold_dice,
                     &t.gems_dice, &t.experience_dice})
    *v = r.i16();
  assert(r.p == in + TREASURE_RECORD_SIZE);
}

int16_t GetTreasureData(int16_t item) {
  // Item 0 marks an empty slot, so no file is opened for it.
  if (item == 0) return 0;
  const std::string path =
      std::string(doorpath) + (item < 1 ? "SPECIAL.DAT" : "TREASURE.DAT");
  if (!file_exists(path.c_str())) {
    od_printf("`bright red`ERROR: %s DOES NOT EXIST\n\r", path.c_str());
    host_log("`bright red`ERROR: %s DOES NOT EXIST", path.c_str());
    return 0;
  }
  SharedFile f(gopen(path.c_str(), 0, SH_DENYWR));
  if (!f) {
    od_printf("`bright red`ERROR OPENING %s\n\r", path.c_str());
    host_log("`bright red`ERROR OPENING %s", path.c_str());
    return 0;
  }
  // Record k (from 1) starts after the 16-bit count and k - 1 records.
  const int32_t index = item < 0 ? -static_cast<int32_t>(item) : item;
  // For example, item -3 reads SPECIAL.DAT record 3 at offset 2 + 2*701 = 1404. The count word is
  // not checked; a record past the end fails the short fread instead.
  const long offset = 2 + static_cast<long>(index - 1) * static_cast<long>(TREASURE_RECORD_SIZE);
  uint8_t buf[TREASURE_RECORD_SIZE];
  if (std::fseek(f.get(), offset, SEEK_SET) != 0 ||
      std::fread(buf, 1, sizeof buf, f.get()) != sizeof buf)
    return 0;  // no such record: the item number is not in the file
  // current_treasure changes only after all 701 bytes were read, so a failed read leaves the
  // previous item in place.
  decode_treasure(buf, current_treasure);
  return 1;
}

int16_t DieRoll(int16_t count, int16_t sides) {
  int64_t sum = 0;
  // A count of -3 makes three draws, whose sum is then negated; a count of 0 gives 0 without any
  // draw.
  const int32_t draws = count < 0 ? -static_cast<int32_t>(count) : count;
  for (int32_t i = 0; i < draws; ++i) sum += g_rand(sides);
  // The sum is kept in 64 bits so many large draws cannot wrap before Sat16 clamps to the 16-bit
  // range.
  return Sat16(count < 0 ? -sum : sum);
}

void ApplyTreasureBonuses() {
  const TreasureRecord& t = current_treasure;
  // Combat stats roll on 50 sides and charm, gold, gems and experience on 8. Each sum is widened
  // to 64 bits before saturating, so a large roll sticks at the limit instead of wrapping.
  player.defense = Sat16(int64_t{player.defense} + DieRoll(t.defense_dice, 50));
  player.strength = Sat16(int64_t{player.strength} + DieRoll(t.strength_dice, 50));
  player.hit_points = Sat16(int64_t{player.hit_points} + DieRoll(t.hit_point_dice, 50));
  player.max_hit_points = Sat16(int64_t{player.max_hit_points} + DieRoll(t.max_hit_point_dice, 50));
  player.charm = Sat16(int64_t{player.charm} + DieRoll(t.charm_dice, 8));
  player.gold = Sat32(int64_t{player.gold} + DieRoll(t.gold_dice, 8));
  player.gems = Sat16(int64_t{player.gems} + DieRoll(t.gems_dice, 8));
  player.experience = Sat32(int64_t{player.experience} + DieRoll(t.experience_dice, 8));
}
