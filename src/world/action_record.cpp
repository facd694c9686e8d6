// Encoding of the 392-byte action record and the saturating addition of its
// changes to a character record.
#include "world/action_record.h"

#include <cassert>
#include <cstring>
#include <limits>

#include "host/little_endian.h"

// The size works out as 3 × 120 + 10 × 2 + 3 × 4 = 360 + 20 + 12 = 392, so a change added to
// ActionChanges without a matching size change fails to build instead of misreading records at run
// time.
static_assert(ACTION_RECORD_SIZE == 3 * ACTION_LINE_SIZE + 10 * 2 + 3 * 4,
              "action record: three lines, ten 16-bit and three 32-bit changes");

namespace {

// Field and change are widened to long long so the sum itself cannot overflow, then clamped to T's
// range: an int16_t field of 32000 plus 1000 gives 32767, and -32000 plus -1000 gives -32768.
template <class T>
T Saturated(T field, long long change) {
  long long sum = static_cast<long long>(field) + change;
  if (sum > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (sum < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(sum);
}

}  // namespace

void SetActionLine(char field[ACTION_LINE_SIZE], const char* text) {
  // Zero-filling first leaves every byte after the text NUL, so byte 119 is always a terminator
  // and no earlier text lingers in the field.
  std::memset(field, 0, ACTION_LINE_SIZE);
  if (text == nullptr) return;
  size_t n = strnlen(text, ACTION_LINE_SIZE - 1);
  std::memcpy(field, text, n);
}

void EncodeAction(const ActionRecord& record, uint8_t out[ACTION_RECORD_SIZE]) {
  for (int l = 0; l < 3; ++l) {
    std::memcpy(out + l * ACTION_LINE_SIZE, record.line[l], ACTION_LINE_SIZE);
    // The last byte of each stored line is forced to 0 even when the held field has no terminator;
    // the record in memory is left as it was.
    out[l * ACTION_LINE_SIZE + ACTION_LINE_SIZE - 1] = 0;
  }
  const ActionChanges& c = record.changes;
  // The changes start at byte 360, in struct order rather than grouped by width, and DecodeAction
  // must read them in exactly this order.
  ByteWriter w{out + 3 * ACTION_LINE_SIZE};
  w.i16(c.hit_points);
  w.i16(c.max_hit_points);
  w.i16(c.charm);
  w.i32(c.experience);
  w.i32(c.gold);
  w.i32(c.bank);
  w.i16(c.lays);
  w.i16(c.kids);
  w.i16(c.strength);
  w.i16(c.defense);
  w.i16(c.forest_fights);
  w.i16(c.player_fights);
  w.i16(c.gems);
  assert(w.p == out + ACTION_RECORD_SIZE);
}

void DecodeAction(const uint8_t in[ACTION_RECORD_SIZE], ActionRecord& record) {
  for (int l = 0; l < 3; ++l) {
    std::memcpy(record.line[l], in + l * ACTION_LINE_SIZE, ACTION_LINE_SIZE);
    record.line[l][ACTION_LINE_SIZE - 1] = '\0';
  }
  ActionChanges& c = record.changes;
  ByteReader r{in + 3 * ACTION_LINE_SIZE};
  c.hit_points = r.i16();
  c.max_hit_points = r.i16();
  c.charm = r.i16();
  c.experience = r.i32();
  c.gold = r.i32();
  c.bank = r.i32();
  c.lays = r.i16();
  c.kids = r.i16();
  c.strength = r.i16();
  c.defense = r.i16();
  c.forest_fights = r.i16();
  c.player_fights = r.i16();
  c.gems = r.i16();
  assert(r.p == in + ACTION_RECORD_SIZE);
}

// Each sum saturates at the range of the record's own field type, which sets the limits, not the
// width of the change.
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
