// The monster record's 758-byte form, the loader from the area files and the
// default monster made when no area file serves.
#include "combat/monster.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "combat/growth.h"
#include "host/host_log.h"
#include "host/saturate.h"
#include "host/share.h"
#include "host/state.h"
#include "kit/od.h"
#include "host/random.h"

MonsterRecord monster;

// The record's fields, in file order, fill exactly one record.
static_assert(31 + 1 + 6 * 80 + 80 + 80 + 2 + 2 + 2 + 2 + 31 + 31 + 2 + 2 + 4 + 2 + 4 + 2 ==
              MONSTER_RECORD_SIZE);

namespace {

void PutText(uint8_t*& p, const char* s, size_t width) {
  const size_t len = strnlen(s, width);
  std::memcpy(p, s, len);
  std::memset(p + len, 0, width - len);
  p += width;
}
void Put16(uint8_t*& p, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  *p++ = static_cast<uint8_t>(u);
  *p++ = static_cast<uint8_t>(u >> 8);
}
void Put32(uint8_t*& p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(u >> (8 * i));
}
void GetText(const uint8_t*& p, char* s, size_t width) {
  std::memcpy(s, p, width);
  s[width - 1] = '\0';
  p += width;
}
int16_t Get16(const uint8_t*& p) {
  const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  p += 2;
  return v;
}
int32_t Get32(const uint8_t*& p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  p += 4;
  return static_cast<int32_t>(u);
}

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
  const float factor = 0.8f + static_cast<float>(g_rand(40)) / 100.0f;
  monster.max_hit_points = GrownField16(static_cast<double>(monster.max_hit_points) * factor);
  monster.defense = GrownField16(static_cast<double>(monster.defense) * factor);
  monster.strength = GrownField16(static_cast<double>(monster.strength) * factor);
  monster.hit_points = monster.max_hit_points;
  monster.experience = Sat32(TruncWide(static_cast<double>(monster.experience) * factor));
  monster.gold = l_rand(monster.gold);
  monster.gems = g_rand(monster.gems);
}

}  // namespace

void encode_monster(const MonsterRecord& m, uint8_t out[MONSTER_RECORD_SIZE]) {
  uint8_t* p = out;
  PutText(p, m.name, sizeof m.name);
  *p++ = m.sex;
  for (const auto& line : m.desc_lines) PutText(p, line, sizeof line);
  PutText(p, m.killed_message, sizeof m.killed_message);
  PutText(p, m.victory_message, sizeof m.victory_message);
  for (int16_t v : {m.screen_number, m.level, m.hit_points, m.max_hit_points}) Put16(p, v);
  PutText(p, m.weapon_name, sizeof m.weapon_name);
  PutText(p, m.armour_name, sizeof m.armour_name);
  Put16(p, m.defense);
  Put16(p, m.strength);
  Put32(p, m.gold);
  Put16(p, m.gems);
  Put32(p, m.experience);
  Put16(p, m.reserved);
  assert(p == out + MONSTER_RECORD_SIZE);
}

void decode_monster(const uint8_t in[MONSTER_RECORD_SIZE], MonsterRecord& m) {
  const uint8_t* p = in;
  GetText(p, m.name, sizeof m.name);
  m.sex = *p++;
  for (auto& line : m.desc_lines) GetText(p, line, sizeof line);
  GetText(p, m.killed_message, sizeof m.killed_message);
  GetText(p, m.victory_message, sizeof m.victory_message);
  m.screen_number = Get16(p);
  m.level = Get16(p);
  m.hit_points = Get16(p);
  m.max_hit_points = Get16(p);
  GetText(p, m.weapon_name, sizeof m.weapon_name);
  GetText(p, m.armour_name, sizeof m.armour_name);
  m.defense = Get16(p);
  m.strength = Get16(p);
  m.gold = Get32(p);
  m.gems = Get16(p);
  m.experience = Get32(p);
  m.reserved = Get16(p);
  assert(p == in + MONSTER_RECORD_SIZE);
}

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
  const uint8_t* p = header;
  int16_t counts[6];
  for (int16_t& c : counts) c = Get16(p);
  const int tier = level > 5 ? 6 : (level < 1 ? 1 : level);
  int64_t index = 0;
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
  f.reset();
  decode_monster(buf, monster);
  Scale();
  return 1;
}

void DefaultMonster(int16_t level) {
  MonsterRecord m{};
  m.sex = g_rand(2) == 1 ? 5 : 0;
  m.level = level;
  const float x = 2.0f * static_cast<float>(level) - 0.2f + GrowthJitter();
  m.max_hit_points = GrowMaxHitPoints(x);
  m.hit_points = m.max_hit_points;
  m.defense = GrowDefense(x);
  m.strength = GrowDefense(x);
  m.gold = GrowGold(x);
  m.experience = GrowExperience(x);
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
