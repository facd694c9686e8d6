// The monster record's 758-byte form, the loader from the area files and the
// default monster made when no area file serves.
#include "combat/monster.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "combat/growth.h"
#include "host/host_log.h"
#include "host/little_endian.h"
#include "host/saturate.h"
#include "host/share.h"
#include "host/state.h"
#include "kit/od.h"
#include "host/random.h"

// The single monster record is filled by MakeMonster or DefaultMonster and read by the fight loop
// through EnemyOf.
MonsterRecord monster;

// The record's fields, in file order, fill exactly one record.
static_assert(31 + 1 + 6 * 80 + 80 + 80 + 2 + 2 + 2 + 2 + 31 + 31 + 2 + 2 + 4 + 2 + 4 + 2 ==
              MONSTER_RECORD_SIZE);

namespace {

// Areas 1 to 7 map to named files. Any other area uses USERMADE.MO plus the level clamped to 1..6,
// so level 9 gives USERMADE.MO6. The path is built by joining doorpath and the file name directly.
std::string AreaPath(int16_t level, int16_t area) {
  static const char* const names[] = {"FOREST.MON", "CAVE.MON",  "RIVER.MON",   "DUNGEON.MON",
                                      "OCEAN.MON",  "MYSTICAL.MON", "UNDEAD.MON"};
  const std::string dir = doorpath;  // the module's data files live beside it
  if (area >= 1 && area <= 7) return dir + names[area - 1];
  char name[16];
  std::snprintf(name, sizeof name, "USERMADE.MO%d", level > 5 ? 6 : (level < 1 ? 1 : level));
  return dir + name;
}

// Scales a loaded monster by a factor of 0.80 to 1.20.
void Scale() {
  // The factor is 0.8 + g_rand(40)/100. A roll of 15 gives 0.95, turning 200 maximum hit points
  // into 190. Hit points then start full at the scaled maximum.
  const float factor = 0.8f + static_cast<float>(g_rand(40)) / 100.0f;
  monster.max_hit_points = GrownField16(static_cast<double>(monster.max_hit_points) * factor);
  monster.defense = GrownField16(static_cast<double>(monster.defense) * factor);
  monster.strength = GrownField16(static_cast<double>(monster.strength) * factor);
  monster.hit_points = monster.max_hit_points;
  monster.experience = Sat32(TruncWide(static_cast<double>(monster.experience) * factor));
  // Gold and gems are not scaled. They are redrawn with l_rand and g_rand from the stored values.
  monster.gold = l_rand(monster.gold);
  monster.gems = g_rand(monster.gems);
}

}  // namespace

// The field order here must match decode_monster exactly. The final assert checks that exactly
// MONSTER_RECORD_SIZE bytes were written.
void encode_monster(const MonsterRecord& m, uint8_t out[MONSTER_RECORD_SIZE]) {
  ByteWriter w{out};
  w.text(m.name, sizeof m.name);
  w.u8(m.sex);
  for (const auto& line : m.desc_lines) w.text(line, sizeof line);
  w.text(m.killed_message, sizeof m.killed_message);
  w.text(m.victory_message, sizeof m.victory_message);
  for (int16_t v : {m.screen_number, m.level, m.hit_points, m.max_hit_points}) w.i16(v);
  w.text(m.weapon_name, sizeof m.weapon_name);
  w.text(m.armour_name, sizeof m.armour_name);
  w.i16(m.defense);
  w.i16(m.strength);
  w.i32(m.gold);
  w.i16(m.gems);
  w.i32(m.experience);
  w.i16(m.reserved);
  assert(w.p == out + MONSTER_RECORD_SIZE);
}

// The fields are read in the same order encode_monster writes them, and the assert checks that the
// whole record was consumed.
void decode_monster(const uint8_t in[MONSTER_RECORD_SIZE], MonsterRecord& m) {
  ByteReader r{in};
  r.text(m.name, sizeof m.name);
  m.sex = r.u8();
  for (auto& line : m.desc_lines) r.text(line, sizeof line);
  r.text(m.killed_message, sizeof m.killed_message);
  r.text(m.victory_message, sizeof m.victory_message);
  m.screen_number = r.i16();
  m.level = r.i16();
  m.hit_points = r.i16();
  m.max_hit_points = r.i16();
  r.text(m.weapon_name, sizeof m.weapon_name);
  r.text(m.armour_name, sizeof m.armour_name);
  m.defense = r.i16();
  m.strength = r.i16();
  m.gold = r.i32();
  m.gems = r.i16();
  m.experience = r.i32();
  m.reserved = r.i16();
  assert(r.p == in + MONSTER_RECORD_SIZE);
}

// Returns 1 when a record was loaded and scaled, and 0 when DefaultMonster filled in after any
// failure. A missing file for area 8 falls back silently.
int16_t MakeMonster(int16_t level, int16_t area) {
  const std::string path = AreaPath(level, area);
  if (!file_exists(path.c_str())) {
    if (area != 8) {
      od_printf("`bright red`ERROR: %s DOES NOT EXIST\n\r", path.c_str());
      host_log("`bright red`ERROR: %s DOES NOT EXIST", path.c_str());
    }
    DefaultMonster(level);
    return 0;
  }
  SharedFile f(gopen(path.c_str(), 0, SH_DENYWR));
  if (!f) {
    od_printf("`bright red`ERROR OPENING %s\n\r", path.c_str());
    host_log("`bright red`ERROR OPENING %s", path.c_str());
    DefaultMonster(level);
    return 0;
  }
  uint8_t header[12];
  if (std::fread(header, 1, sizeof header, f.get()) != sizeof header) {
    DefaultMonster(level);
    return 0;
  }
  ByteReader r{header};
  int16_t counts[6];
  // The 12-byte header holds six 16-bit counts, one for each level tier.
  for (int16_t& c : counts) c = r.i16();
  const int tier = level > 5 ? 6 : (level < 1 ? 1 : level);
  int64_t index = 0;
  // The index skips every lower tier's records, with negative counts treated as 0. For counts 10
  // and 8 and level 3, it starts at 18 plus g_rand of the third count.
  for (int t = 1; t < tier; ++t) index += counts[t - 1] > 0 ? counts[t - 1] : 0;
  index += g_rand(counts[tier - 1]);
  uint8_t buf[MONSTER_RECORD_SIZE];
  // A record past the end of the file counts as missing.
  if (std::fseek(f.get(), static_cast<long>(sizeof header + index * MONSTER_RECORD_SIZE),
                 SEEK_SET) != 0 ||
      std::fread(buf, 1, sizeof buf, f.get()) != sizeof buf) {
    DefaultMonster(level);
    return 0;
  }
  // The file is released before the record is decoded and scaled.
  f.reset();
  decode_monster(buf, monster);
  Scale();
  return 1;
}

void DefaultMonster(int16_t level) {
  MonsterRecord m{};
  m.sex = g_rand(2) == 1 ? 5 : 0;
  m.level = level;
  // The exponent is 2 × level − 0.2 plus a jitter of 0 to 0.4, so level 3 gives 5.8 to 6.2.
  const float x = 2.0f * static_cast<float>(level) - 0.2f + GrowthJitter();
  GrowNumbers(m, x);
  m.gems = g_rand(level);
  std::snprintf(m.desc_lines[0], sizeof m.desc_lines[0], "%s",
                "There is not much known about the creature you are battling.");
  std::snprintf(m.desc_lines[4], sizeof m.desc_lines[4], "%s",
                "This is probably due to the development of the creatures...");
  std::snprintf(m.desc_lines[5], sizeof m.desc_lines[5], "%s",
                "We will have more info here later on!");
  std::snprintf(m.killed_message, sizeof m.killed_message, "%s", "The monster curls up and dies...");
  std::snprintf(m.victory_message, sizeof m.victory_message, "%s",
                "The monster quickly ends your life...");
  m.screen_number = static_cast<int16_t>(g_rand(4) + 1);
  std::snprintf(m.name, sizeof m.name, "%s", "Bekkah");
  std::snprintf(m.armour_name, sizeof m.armour_name, "%s", "Thick Fur Coat");
  std::snprintf(m.weapon_name, sizeof m.weapon_name, "%s", "Fangs and Claws");
  monster = m;
}
