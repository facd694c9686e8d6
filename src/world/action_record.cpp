// Encoding of the 392-byte action record and the saturating addition of its
// changes to a character record.
#include "world/action_record.h"

#include <cstring>
#include <limits>

static_assert(ACTION_RECORD_SIZE == 3 * ACTION_LINE_SIZE + 10 * 2 + 3 * 4,
              "action record: three lines, ten 16-bit and three 32-bit changes");

namespace {

void Put16(uint8_t* p, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xff);
  p[1] = static_cast<uint8_t>(u >> 8);
}

void Put32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int16_t Get16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

template <class T>
T Saturated(T field, long long change) {
  long long sum = static_cast<long long>(field) + change;
  if (sum > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (sum < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(sum);
}

}  // namespace

void SetActionLine(char field[ACTION_LINE_SIZE], const char* text) {
  std::memset(field, 0, ACTION_LINE_SIZE);
  if (text == nullptr) return;
  size_t n = strnlen(text, ACTION_LINE_SIZE - 1);
  std::memcpy(field, text, n);
}

void EncodeAction(const ActionRecord& record, uint8_t out[ACTION_RECORD_SIZE]) {
  for (int l = 0; l < 3; ++l) {
    std::memcpy(out + l * ACTION_LINE_SIZE, record.line[l], ACTION_LINE_SIZE);
    out[l * ACTION_LINE_SIZE + ACTION_LINE_SIZE - 1] = 0;
  }
  const ActionChanges& c = record.changes;
  uint8_t* p = out + 3 * ACTION_LINE_SIZE;
  Put16(p + 0, c.hit_points);
  Put16(p + 2, c.max_hit_points);
  Put16(p + 4, c.charm);
  Put32(p + 6, c.experience);
  Put32(p + 10, c.gold);
  Put32(p + 14, c.bank);
  Put16(p + 18, c.lays);
  Put16(p + 20, c.kids);
  Put16(p + 22, c.strength);
  Put16(p + 24, c.defense);
  Put16(p + 26, c.forest_fights);
  Put16(p + 28, c.player_fights);
  Put16(p + 30, c.gems);
}

void DecodeAction(const uint8_t in[ACTION_RECORD_SIZE], ActionRecord& record) {
  for (int l = 0; l < 3; ++l) {
    std::memcpy(record.line[l], in + l * ACTION_LINE_SIZE, ACTION_LINE_SIZE);
    record.line[l][ACTION_LINE_SIZE - 1] = '\0';
  }
  ActionChanges& c = record.changes;
  const uint8_t* p = in + 3 * ACTION_LINE_SIZE;
  c.hit_points = Get16(p + 0);
  c.max_hit_points = Get16(p + 2);
  c.charm = Get16(p + 4);
  c.experience = Get32(p + 6);
  c.gold = Get32(p + 10);
  c.bank = Get32(p + 14);
  c.lays = Get16(p + 18);
  c.kids = Get16(p + 20);
  c.strength = Get16(p + 22);
  c.defense = Get16(p + 24);
  c.forest_fights = Get16(p + 26);
  c.player_fights = Get16(p + 28);
  c.gems = Get16(p + 30);
}

void ApplyChanges(PlayerRecord& r, const ActionChanges& c) {
  r.hit_points = Saturated(r.hit_points, c.hit_points);
  r.max_hit_points = Saturated(r.max_hit_points, c.max_hit_points);
  r.charm = Saturated(r.charm, c.charm);
  r.experience = Saturated(r.experience, c.experience);
  r.gold = Saturated(r.gold, c.gold);
  r.bank = Saturated(r.bank, c.bank);
  r.lays = Saturated(r.lays, c.lays);
  r.kids = Saturated(r.kids, c.kids);
  r.strength = Saturated(r.strength, c.strength);
  r.defense = Saturated(r.defense, c.defense);
  r.forest_fights = Saturated(r.forest_fights, c.forest_fights);
  r.player_fights = Saturated(r.player_fights, c.player_fights);
  r.gems = Saturated(r.gems, c.gems);
}

bool NoChanges(const ActionChanges& c) {
  return c.hit_points == 0 && c.max_hit_points == 0 && c.charm == 0 && c.experience == 0 &&
         c.gold == 0 && c.bank == 0 && c.lays == 0 && c.kids == 0 && c.strength == 0 &&
         c.defense == 0 && c.forest_fights == 0 && c.player_fights == 0 && c.gems == 0;
}
