// Field-by-field little-endian encoding of the character record's four
// on-disk forms; each form is walked by one routine shared by reader and writer.
#include "host/record_codec.h"

#include <cassert>
#include <cstring>

namespace {

// ---- The three walkers' byte-level operations ----

// The text a host string's stored bytes decode to (as Reader::text does):
// its length, cut at the capacity and at the first NUL.
size_t stored_text_length(const uint8_t* stored, size_t cap) {
  size_t len = stored[0] > cap ? cap : stored[0];
  const void* nul = std::memchr(stored + 1, 0, len);
  return nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - (stored + 1)) : len;
}

// The text an 80-byte field stored in `width` bytes decodes to (as
// Reader::fixed does): cut at the first NUL and at 79 characters.
size_t stored_fixed_length(const uint8_t* stored, size_t width) {
  const void* nul = std::memchr(stored, 0, width);
  size_t len = nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - stored) : width;
  return len > 79 ? 79 : len;
}

// Writes fields into a byte buffer.  With `old` (the bytes the record was
// read from, in the same form), a text field whose value those bytes decode
// to is copied from them unchanged.
struct Writer {
  uint8_t* p;
  const uint8_t* old = nullptr;
  void advance(size_t n) {
    p += n;
    if (old != nullptr) old += n;
  }
  void u8(uint8_t v) {
    *p = v;
    advance(1);
  }
  void i16(int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    advance(2);
  }
  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
    advance(4);
  }
  void bytes(const uint8_t* v, size_t n) {
    std::memcpy(p, v, n);
    advance(n);
  }
  // Host string: length byte, then `cap` characters, zero-padded.
  void text(const char* field, size_t cap) {
    assert(cap <= 255);  // the length byte holds any length of the field
    size_t len = strnlen(field, cap);
    if (old != nullptr && stored_text_length(old, cap) == len &&
        std::memcmp(old + 1, field, len) == 0) {
      std::memcpy(p, old, cap + 1);
    } else {
      p[0] = static_cast<uint8_t>(len);
      std::memcpy(p + 1, field, len);
      std::memset(p + 1 + len, 0, cap - len);
    }
    advance(cap + 1);
  }
  // The first `width` bytes of an 80-byte text, zero-padded after the text.
  void fixed(const char* field, size_t width) {
    size_t len = strnlen(field, width);
    if (old != nullptr && stored_fixed_length(old, width) == len &&
        std::memcmp(old, field, len) == 0) {
      std::memcpy(p, old, width);
    } else {
      std::memcpy(p, field, len);
      std::memset(p + len, 0, width - len);
    }
    advance(width);
  }
};

// Reads fields from a byte buffer into the record.
struct Reader {
  const uint8_t* p;
  void u8(uint8_t& v) { v = *p++; }
  void i16(int16_t& v) {
    v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    p += 2;
  }
  void i32(int32_t& v) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    v = static_cast<int32_t>(u);
    p += 4;
  }
  void bytes(uint8_t* v, size_t n) {
    std::memcpy(v, p, n);
    p += n;
  }
  // Field has room for cap characters plus the NUL.
  void text(char* field, size_t cap) {
    size_t len = *p++;
    if (len > cap) len = cap;
    std::memcpy(field, p, len);
    std::memset(field + len, 0, cap + 1 - len);
    size_t real = strnlen(field, cap);  // an embedded NUL ends the text early
    std::memset(field + real, 0, cap + 1 - real);
    p += cap;
  }
  // 80-byte field stored in `width` bytes; at most 79 characters survive.
  void fixed(char* field, size_t width) {
    std::memcpy(field, p, width);
    std::memset(field + width, 0, 80 - width);
    field[79] = '\0';
    size_t real = strnlen(field, 80);
    std::memset(field + real, 0, 80 - real);
    p += width;
  }
};

// Only counts bytes, at compile time, to check each layout's size.
struct Counter {
  size_t n = 0;
  template <class T> constexpr void u8(T&&) { n += 1; }
  template <class T> constexpr void i16(T&&) { n += 2; }
  template <class T> constexpr void i32(T&&) { n += 4; }
  template <class T> constexpr void bytes(T&&, size_t k) { n += k; }
  template <class T> constexpr void text(T&&, size_t cap) { n += cap + 1; }
  template <class T> constexpr void fixed(T&&, size_t width) { n += width; }
};

// ---- Layouts ----

// The host record in disk order; `full` adds the fields only the host game's
// own files hold.
template <class Io, class Rec>
constexpr void walk_host_record(Io& io, Rec& r, bool full) {
  io.text(r.raw_name, 20);
  io.text(r.real_name, 50);
  io.i16(r.hit_points);
  if (full) {
    io.i16(r.host_95);
    io.i16(r.host_97);
  }
  io.i16(r.max_hit_points);
  io.i16(r.weapon_number);
  io.text(r.weapon_name, 20);
  if (full) {
    io.i16(r.seen_master);
    io.i16(r.forest_fights);
    io.i16(r.player_fights);
  }
  io.i32(r.gold);
  io.i32(r.bank);
  io.i16(r.defense);
  io.i16(r.strength);
  io.i16(r.charm);
  if (full) {
    io.i16(r.seen_dragon);
    io.i16(r.seen_violet);
  }
  io.i16(r.level);
  if (full) io.i16(r.last_day_played);
  io.text(r.armour_name, 20);
  io.i16(r.armour_number);
  io.u8(r.dead);
  io.u8(r.in_inn);
  io.i16(r.gems);
  io.i32(r.experience);
  io.u8(r.sex);
  if (full) {
    io.u8(r.seen_bard);
    io.i16(r.last_day_reincarnated);
  }
  io.i16(r.lays);
  if (full) {
    io.i16(r.host_189);
    io.u8(r.on_now);
    io.i16(r.last_day_on);
    io.text(r.time_entered, 5);
  }
  io.u8(r.skill_class);
  io.i16(r.horse);
  if (full) io.text(r.host_203, 25);
  io.i16(r.married_to);
  io.i16(r.kids);
  io.i16(r.game_wins);
  io.bytes(r.skill_points, 3);
  io.bytes(r.skill_uses, 3);
  if (full) io.u8(r.host_241);
  io.i16(r.host_242);
  if (full) io.i32(r.host_244);
  io.i16(r.player_kills);
  if (full) {
    io.i16(r.weird_event);
    io.u8(r.done_secret);
    io.u8(r.flirted);
    io.bytes(r.host_254, 3);
  }
}

template <class Io, class Rec>
constexpr void walk_items(Io& io, Rec& r) {
  for (int i = 0; i < 20; ++i) {
    io.i16(r.item_ids[i]);
    io.i16(r.item_counts[i]);
  }
}

// The two side forms: each its size and its layout in disk order.
struct InventoryForm {
  static constexpr size_t size = INVENTORY_RECORD_SIZE;
  template <class Io, class Rec, class Mark>
  static constexpr void walk(Io& io, Rec& r, Mark& mark) {
    walk_items(io, r);
    for (int k = 0; k < 5; ++k) io.fixed(r.desc_lines[k], 80);
    io.fixed(r.desc_lines[5], 78);
    io.i16(r.resurrections_today);
    io.fixed(r.death_cry, 80);
    io.fixed(r.victory_cry, 77);
    io.i16(r.counters_day);
    io.u8(mark);
  }
};

struct DescriptionForm {
  static constexpr size_t size = DESCRIPTION_RECORD_SIZE;
  template <class Io, class Rec, class Mark>
  static constexpr void walk(Io& io, Rec& r, Mark& mark) {
    walk_items(io, r);
    for (int k = 0; k < 6; ++k) io.fixed(r.desc_lines[k], 80);
    io.fixed(r.death_cry, 80);
    io.fixed(r.victory_cry, 79);
    io.u8(mark);
    io.i16(r.day_counter0);
    io.i32(r.day_counter1);
    io.i16(r.day_counter2);
    io.i16(r.day_counter3);
    io.i16(r.resurrections_today);
    io.i16(r.family_995);
    io.i16(r.counters_day);
  }
};

constexpr size_t host_size(bool full) { return full ? FULL_RECORD_SIZE : SHORT_RECORD_SIZE; }

constexpr size_t counted_host_size(bool full) {
  Counter c;
  PlayerRecord r{};
  walk_host_record(c, r, full);
  return c.n;
}
template <class Form>
constexpr size_t counted_side_size() {
  Counter c;
  PlayerRecord r{};
  uint8_t mark = 0;
  Form::walk(c, r, mark);
  return c.n;
}

static_assert(counted_host_size(true) == FULL_RECORD_SIZE);
static_assert(counted_host_size(false) == SHORT_RECORD_SIZE);
static_assert(counted_side_size<InventoryForm>() == INVENTORY_RECORD_SIZE);
static_assert(counted_side_size<DescriptionForm>() == DESCRIPTION_RECORD_SIZE);

static_assert(sizeof(PlayerRecord::stored_host) == FULL_RECORD_SIZE);
static_assert(sizeof(PlayerRecord::stored_side) ==
              (INVENTORY_RECORD_SIZE > DESCRIPTION_RECORD_SIZE ? INVENTORY_RECORD_SIZE
                                                               : DESCRIPTION_RECORD_SIZE));

// The writer for form `size`, with the stored bytes when they are that form's.
Writer writer_for(uint8_t* out, const uint8_t* stored, uint16_t stored_size, size_t size) {
  return Writer{out, stored_size == size ? stored : nullptr};
}

void keep_stored(const uint8_t* in, size_t size, uint8_t* stored, uint16_t& stored_size) {
  std::memcpy(stored, in, size);
  stored_size = static_cast<uint16_t>(size);
}

void encode_host(const PlayerRecord& record, uint8_t* out, bool full) {
  Writer w = writer_for(out, record.stored_host, record.stored_host_size, host_size(full));
  walk_host_record(w, record, full);
  assert(w.p == out + host_size(full));  // the walk covered the form exactly
}

void decode_host(const uint8_t* in, PlayerRecord& record, bool full) {
  Reader rd{in};
  walk_host_record(rd, record, full);
  keep_stored(in, host_size(full), record.stored_host, record.stored_host_size);
  strip_colour_codes(record.name, sizeof record.name, record.raw_name);
}

// A side form is written with the owner mark real_name[0]; reading it returns
// the stored mark.
template <class Form>
void encode_side(const PlayerRecord& record, uint8_t* out) {
  Writer w = writer_for(out, record.stored_side, record.stored_side_size, Form::size);
  const uint8_t mark = static_cast<uint8_t>(record.real_name[0]);
  Form::walk(w, record, mark);
  assert(w.p == out + Form::size);  // the walk covered the form exactly
}

template <class Form>
uint8_t decode_side(const uint8_t* in, PlayerRecord& record) {
  Reader rd{in};
  uint8_t mark = 0;
  Form::walk(rd, record, mark);
  keep_stored(in, Form::size, record.stored_side, record.stored_side_size);
  return mark;
}

void set_text(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

}  // namespace

void encode_full_record(const PlayerRecord& record, uint8_t out[FULL_RECORD_SIZE]) {
  encode_host(record, out, true);
}

void decode_full_record(const uint8_t in[FULL_RECORD_SIZE], PlayerRecord& record) {
  decode_host(in, record, true);
}

void encode_short_record(const PlayerRecord& record, uint8_t out[SHORT_RECORD_SIZE]) {
  encode_host(record, out, false);
}

void decode_short_record(const uint8_t in[SHORT_RECORD_SIZE], PlayerRecord& record) {
  decode_host(in, record, false);
}

void encode_inventory_record(const PlayerRecord& record, uint8_t out[INVENTORY_RECORD_SIZE]) {
  encode_side<InventoryForm>(record, out);
}

uint8_t decode_inventory_record(const uint8_t in[INVENTORY_RECORD_SIZE], PlayerRecord& record) {
  return decode_side<InventoryForm>(in, record);
}

void encode_description_record(const PlayerRecord& record,
                               uint8_t out[DESCRIPTION_RECORD_SIZE]) {
  encode_side<DescriptionForm>(record, out);
}

uint8_t decode_description_record(const uint8_t in[DESCRIPTION_RECORD_SIZE],
                                  PlayerRecord& record) {
  return decode_side<DescriptionForm>(in, record);
}

void apply_side_defaults(PlayerRecord& record, const char* first_line, bool counters,
                         int16_t home_bbs) {
  // The side bytes read (if any) are somebody else's or none: nothing of them
  // is kept.
  record.stored_side_size = 0;
  for (int i = 0; i < 20; ++i) {
    record.item_ids[i] = 0;
    record.item_counts[i] = 0;
  }
  for (auto& line : record.desc_lines) std::memset(line, 0, sizeof line);
  set_text(record.desc_lines[0], sizeof record.desc_lines[0], first_line);
  set_text(record.death_cry, sizeof record.death_cry, "AAAAAAAAAAAAGGGGGGGGGGHHHHHHHHHHH!!!!");
  set_text(record.victory_cry, sizeof record.victory_cry, "YES!, I knew I would conquer you.");
  if (counters) {
    RestartDailyCounters(record);
    record.bbs = home_bbs;
  }
}

void strip_colour_codes(char* dst, size_t cap, const char* src) {
  if (cap == 0) return;
  size_t n = 0;
  for (const char* s = src; *s != '\0' && n + 1 < cap; ++s) {
    if (*s == '`') {
      if (s[1] == '\0') break;  // a lone backquote at the end goes alone
      ++s;                      // skip the code character too
      continue;
    }
    dst[n++] = *s;
  }
  std::memset(dst + n, 0, cap - n);
}
