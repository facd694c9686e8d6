// The record codec against the published offset tables: every field at its
// offset in each form, byte-exact round trips, text lengths and owner marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/record_codec.h"
#include "host_fixture.h"

namespace {

// Writes little-endian, low byte first, through the unsigned type so negative values keep their
// two's-complement bits: -2 becomes 0xFFFE, stored as FE then FF.
void put16(std::vector<uint8_t>& b, size_t off, int16_t v) {
  b[off] = static_cast<uint8_t>(static_cast<uint16_t>(v));
  b[off + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
// Same byte order over four bytes; shifting the uint32_t rather than the signed value keeps the
// top bytes from sign extension. Example: -123456 is 0xFFFE1DC0, stored C0 1D FE FF.
void put32(std::vector<uint8_t>& b, size_t off, int32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Host string: length byte then the characters, zero-padded to `cap`.
void put_text(std::vector<uint8_t>& b, size_t off, const std::string& s) {
  // The length byte is the text's size cut to eight bits, and no terminator or padding is written.
  // The zeros after the text come from the zero-filled buffer every image starts from, and the
  // codec round trips depend on that.
  b[off] = static_cast<uint8_t>(s.size());
  std::memcpy(&b[off + 1], s.data(), s.size());
}
// Side-record texts carry no length byte: the characters go in as they are, and whatever follows
// them stays zero from the buffer.
void put_fixed(std::vector<uint8_t>& b, size_t off, const std::string& s) {
  std::memcpy(&b[off], s.data(), s.size());
}

// One field of a host record form: where it sits and which member it is.
struct I16Field { size_t full; int short_off; int16_t PlayerRecord::*member; };
// Same shape as I16Field. The pointer-to-member lets one loop fill an image, check the decoded
// value and compare old against new for every field of a width.
struct I32Field { size_t full; int short_off; int32_t PlayerRecord::*member; };
struct U8Field { size_t full; int short_off; uint8_t PlayerRecord::*member; };

// short_off -1: the field exists only in the full form.
const I16Field kI16[] = {
    {72, 72, &PlayerRecord::hit_points},        {74, -1, &PlayerRecord::host_95},
    {76, -1, &PlayerRecord::host_97},           {78, 74, &PlayerRecord::max_hit_points},
    {80, 76, &PlayerRecord::weapon_number},     {103, -1, &PlayerRecord::seen_master},
    {105, -1, &PlayerRecord::forest_fights},    {107, -1, &PlayerRecord::player_fights},
    {117, 107, &PlayerRecord::defense},         {119, 109, &PlayerRecord::strength},
    {121, 111, &PlayerRecord::charm},           {123, -1, &PlayerRecord::seen_dragon},
    {125, -1, &PlayerRecord::seen_violet},      {127, 113, &PlayerRecord::level},
    {129, -1, &PlayerRecord::last_day_played},  {152, 136, &PlayerRecord::armour_number},
    {156, 140, &PlayerRecord::gems},            {164, -1, &PlayerRecord::last_day_reincarnated},
    {166, 147, &PlayerRecord::lays},            {168, -1, &PlayerRecord::host_189},
    {171, -1, &PlayerRecord::last_day_on},      {180, 150, &PlayerRecord::horse},
    {208, 152, &PlayerRecord::married_to},      {210, 154, &PlayerRecord::kids},
    {212, 156, &PlayerRecord::game_wins},       {221, 164, &PlayerRecord::host_242},
    {227, 166, &PlayerRecord::player_kills},    {229, -1, &PlayerRecord::weird_event},
};
// Four-byte fields. The short form places them lower (gold 109 in the full form, 99 in the short
// form), and host_244 exists only in the full form.
const I32Field kI32[] = {
    {109, 99, &PlayerRecord::gold},
    {113, 103, &PlayerRecord::bank},
    {158, 142, &PlayerRecord::experience},
    {223, -1, &PlayerRecord::host_244},
};
// Single-byte fields. Their image value is their full offset, so a byte read from the wrong place
// shows up as a different number.
const U8Field kU8[] = {
    {154, 138, &PlayerRecord::dead},       {155, 139, &PlayerRecord::in_inn},
    {162, 146, &PlayerRecord::sex},        {163, -1, &PlayerRecord::seen_bard},
    {170, -1, &PlayerRecord::on_now},      {179, 149, &PlayerRecord::skill_class},
    {220, -1, &PlayerRecord::host_241},    {231, -1, &PlayerRecord::done_secret},
    {232, -1, &PlayerRecord::flirted},
};

// Builds a record image by the offset table with a distinct value in every
// field (negative ones too, to catch sign and byte-order slips).
std::vector<uint8_t> host_image(bool full) {
  // Zero-filled, so bytes that no table names and the padding of every text are 0 in both the
  // image and what the encoder must produce.
  std::vector<uint8_t> b(full ? FULL_RECORD_SIZE : SHORT_RECORD_SIZE, 0);
  // Picks the offset for the form. The short offset is cast only after the callers have checked it
  // is not -1.
  auto at = [&](size_t f, int s) { return full ? f : static_cast<size_t>(s); };
  // Each value is -30000 + 7 × full offset, for example hit_points at 72 gives -29496. Offsets run
  // up to 229, so every value stays negative and fits in int16, and no two fields share a value.
  for (const auto& f : kI16)
    if (full || f.short_off >= 0) put16(b, at(f.full, f.short_off), static_cast<int16_t>(-30000 + 7 * f.full));
  // -2000000000 + 1013 × full offset: gold at 109 gives -1999889583. Every value is negative, so
  // all four bytes are non-zero and a swapped byte order or a lost sign shows.
  for (const auto& f : kI32)
    if (full || f.short_off >= 0) put32(b, at(f.full, f.short_off), -2000000000 + 1013 * static_cast<int32_t>(f.full));
  for (const auto& f : kU8)
    if (full || f.short_off >= 0) b[at(f.full, f.short_off)] = static_cast<uint8_t>(f.full);
  // Name and real name sit at 0 and 21 in both forms. The name keeps its colour code on disk.
  put_text(b, 0, "`2Bob the Red");
  put_text(b, 21, "Robert Example");
  put_text(b, at(82, 78), "Broadsword");
  put_text(b, at(131, 115), "Chain Mail");
  // Three skill points and three skill uses, one byte each. The points use 0xF0 and up, above 127,
  // to catch a signed read.
  const size_t points = at(214, 158), uses = at(217, 161);
  for (int i = 0; i < 3; ++i) {
    b[points + i] = static_cast<uint8_t>(0xF0 + i);
    b[uses + i] = static_cast<uint8_t>(0x10 + i);
  }
  // Texts and trailing bytes that only the full form holds.
  if (full) {
    put_text(b, 173, "09:15");
    // Exactly 25 characters: with its length byte the text fills 182 to 207, right up to horse at
    // 208, so the field has no zero tail.
    put_text(b, 182, "twenty-five characters!!!");
    b[233] = 0xC1;
    b[234] = 0xC2;
    b[235] = 0xC3;
  }
  return b;
}

// Checks the values that host_image put in, by the same formulas. For the short form it skips
// fields the short form does not carry. The shown name must be the raw name without its colour
// code.
void expect_fields(const PlayerRecord& r, bool full) {
  for (const auto& f : kI16) {
    if (!full && f.short_off < 0) continue;
    EXPECT_EQ(r.*f.member, static_cast<int16_t>(-30000 + 7 * f.full)) << "int16 at full offset " << f.full;
  }
  for (const auto& f : kI32) {
    if (!full && f.short_off < 0) continue;
    EXPECT_EQ(r.*f.member, -2000000000 + 1013 * static_cast<int32_t>(f.full)) << "int32 at " << f.full;
  }
  for (const auto& f : kU8) {
    if (!full && f.short_off < 0) continue;
    EXPECT_EQ(r.*f.member, static_cast<uint8_t>(f.full)) << "byte at " << f.full;
  }
  EXPECT_STREQ(r.raw_name, "`2Bob the Red");
  EXPECT_STREQ(r.name, "Bob the Red");
  EXPECT_STREQ(r.real_name, "Robert Example");
  EXPECT_STREQ(r.weapon_name, "Broadsword");
  EXPECT_STREQ(r.armour_name, "Chain Mail");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.skill_points[i], 0xF0 + i);
    EXPECT_EQ(r.skill_uses[i], 0x10 + i);
  }
}

TEST(RecordCodec, FullRecordEveryFieldAtItsOffsetAndBackByteExact) {
  const std::vector<uint8_t> image = host_image(true);
  PlayerRecord r{};
  decode_full_record(image.data(), r);
  expect_fields(r, true);
  EXPECT_STREQ(r.time_entered, "09:15");
  EXPECT_STREQ(r.host_203, "twenty-five characters!!!");
  EXPECT_EQ(r.host_254[0], 0xC1);
  EXPECT_EQ(r.host_254[2], 0xC3);

  // Prefilled with 0xAA, so equality with the image proves the encoder wrote every one of the
  // record's bytes, padding included.
  std::vector<uint8_t> out(FULL_RECORD_SIZE, 0xAA);
  encode_full_record(r, out.data());
  EXPECT_EQ(out, image);
}

// Decoding a short record into a character that is already filled must change only the fields the
// short form carries.
TEST(RecordCodec, ShortRecordCarriesOnlyItsFieldsAndLeavesTheRest) {
  const std::vector<uint8_t> image = host_image(false);
  // The record already holds a full character; the short form must not touch
  // what it does not carry.
  PlayerRecord r = MakeCharacter("Old", "Old Owner", 3);
  const PlayerRecord before = r;
  decode_short_record(image.data(), r);
  expect_fields(r, false);
  for (const auto& f : kI16) {
    if (f.short_off >= 0) continue;
    EXPECT_EQ(r.*f.member, before.*f.member) << "full-only int16 at " << f.full;
  }
  for (const auto& f : kU8) {
    if (f.short_off >= 0) continue;
    EXPECT_EQ(r.*f.member, before.*f.member) << "full-only byte at " << f.full;
  }
  EXPECT_EQ(r.host_244, before.host_244);
  EXPECT_STREQ(r.time_entered, before.time_entered);
  EXPECT_STREQ(r.host_203, before.host_203);
  EXPECT_EQ(0, std::memcmp(r.host_254, before.host_254, 3));

  // Equality with the short image proves that the full-only values left in r from the old owner
  // are not written into the short form.
  std::vector<uint8_t> out(SHORT_RECORD_SIZE, 0xAA);
  encode_short_record(r, out.data());
  EXPECT_EQ(out, image);
}

TEST(RecordCodec, ColourCodedNameKeepsTheCodeOnDiskAndLosesItInName) {
  std::vector<uint8_t> image(FULL_RECORD_SIZE, 0);
  put_text(image, 0, "`2Bob");
  PlayerRecord r{};
  decode_full_record(image.data(), r);
  EXPECT_STREQ(r.raw_name, "`2Bob");
  EXPECT_STREQ(r.name, "Bob");
  // Changing the shown name never reaches the disk: raw_name is what is written.
  std::strcpy(r.name, "Someone Else");
  std::vector<uint8_t> out(FULL_RECORD_SIZE);
  encode_full_record(r, out.data());
  // Length 5 is the length of raw_name "`2Bob"; the changed name field has no effect on it.
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&out[1]), 5), "`2Bob");
}

TEST(RecordCodec, TextLengthsAreCutAndUnchangedTextsKeepTheirBytes) {
  struct Case {
    const char* what;
    uint8_t length;          // length byte on disk
    std::string stored;      // the 20 characters on disk (zero-padded)
    const char* expected;    // raw_name after decoding
  };
  // Trace of the second case: length byte 200 is more than the 20 characters, so all 20 are read.
  // Encoding the unchanged name must still give back 200 and the same 20 bytes.
  const Case cases[] = {
      {"cut at the length", 3, "Bobby", "Bob"},
      {"length above capacity counts as 20", 200, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      {"empty", 0, "junk", ""},
      {"NUL inside the length ends the text", 5, std::string("Al\0xy", 5), "Al"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image(FULL_RECORD_SIZE, 0);
    image[0] = c.length;
    std::memcpy(&image[1], c.stored.data(), c.stored.size());
    PlayerRecord r;
    // The 0x5A fill makes any field the decoder leaves unterminated or unset show up as stale
    // bytes.
    std::memset(&r, 0x5A, sizeof r);  // stale bytes everywhere
    decode_full_record(image.data(), r);
    EXPECT_STREQ(r.raw_name, c.expected) << c.what;
    // Nothing after the text survives in memory, but the unchanged field is
    // written back as it was stored, length byte and tail included.
    std::vector<uint8_t> out(FULL_RECORD_SIZE);
    encode_full_record(r, out.data());
    // Byte-exact even where memory cannot show the bytes: the length 200, "Bobby" beyond the three
    // characters, and "xy" after the NUL all come back.
    EXPECT_EQ(out, image) << c.what;
    // A changed text is written as the text followed by zeros.
    std::snprintf(r.raw_name, sizeof r.raw_name, "%s", "Zed");
    encode_full_record(r, out.data());
    EXPECT_EQ(out[0], 3) << c.what;
    EXPECT_EQ(0, std::memcmp(&out[1], "Zed", 3)) << c.what;
    // The name field spans bytes 1 to 20. After "Zed" fills 1 to 3, bytes 4 to 20 must all be
    // zero.
    for (size_t i = 4; i < 21; ++i) EXPECT_EQ(out[i], 0) << c.what << " byte " << i;
  }

  // A field with stale characters after its NUL (a shorter name copied over a
  // longer one) is written as the text and zeros.
  PlayerRecord r = MakeCharacter("Bobby", "Real", 1);
  // The text is now "Al", with "by" left after its NUL, in a record that was never decoded from
  // these bytes. So the stale tail is not kept: the length is 2 and zeros follow.
  std::memcpy(r.raw_name, "Al\0by", 5);
  std::vector<uint8_t> out(FULL_RECORD_SIZE);
  encode_full_record(r, out.data());
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 'A');
  EXPECT_EQ(out[2], 'l');
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 0);
}

// Side record images by their tables.
std::vector<uint8_t> inventory_image() {
  // Bytes 0 to 79 hold twenty pairs of int16: item id at 4i and count at 4i+2. Ids run -17 to -36
  // and counts 100 to 119.
  std::vector<uint8_t> b(INVENTORY_RECORD_SIZE, 0);
  for (int i = 0; i < 20; ++i) {
    put16(b, 4 * i, static_cast<int16_t>(-17 - i));
    put16(b, 4 * i + 2, static_cast<int16_t>(100 + i));
  }
  // desc_lines 0 to 4 each take 80 bytes, starting at 80, 160, 240, 320 and 400.
  for (int k = 0; k < 5; ++k) put_fixed(b, 80 + 80 * k, "line " + std::to_string(k));
  // In this form desc_lines 5 is 78 bytes (480 to 557). resurrections_today follows at 558, the
  // death cry at 560, the victory cry takes 77 bytes (640 to 716), counters_day sits at 717 and
  // the owner mark at 719.
  put_fixed(b, 480, std::string(78, 'f'));  // desc_lines 5 fills its 78 bytes
  put16(b, 558, 2);
  put_fixed(b, 560, "death cry");
  put_fixed(b, 640, std::string(77, 'v'));
  put16(b, 717, 4321);
  // 'R' is the first letter of "Robert", the real name the test decodes into, so re-encoding
  // reproduces the mark.
  b[719] = 'R';
  return b;
}

std::vector<uint8_t> description_image() {
  // The description form is 736 bytes. Here desc_lines 5 has its full 80 bytes and the victory cry
  // 79 (640 to 718), and the counters come after the mark: int16 at 720, int32 at 722, then int16
  // at 726, 728, 730, 732 and 734.
  std::vector<uint8_t> b(DESCRIPTION_RECORD_SIZE, 0);
  for (int i = 0; i < 20; ++i) {
    put16(b, 4 * i, static_cast<int16_t>(i - 30));
    put16(b, 4 * i + 2, static_cast<int16_t>(i * 3));
  }
  for (int k = 0; k < 6; ++k) put_fixed(b, 80 + 80 * k, "desc " + std::to_string(k));
  put_fixed(b, 560, "the cry of death");
  put_fixed(b, 640, std::string(79, 'w'));
  // 'Z' matches "Zachary", the real name of the record that decodes this image.
  b[719] = 'Z';
  put16(b, 720, 11);
  put32(b, 722, -123456);
  put16(b, 726, 13);
  put16(b, 728, 14);
  put16(b, 730, 2);
  put16(b, 732, 995);
  put16(b, 734, -300);
  return b;
}

TEST(RecordCodec, InventoryRecordByTheTableWithOwnerMark) {
  const std::vector<uint8_t> image = inventory_image();
  PlayerRecord r = MakeCharacter("Bob", "Robert", 1);
  const uint8_t mark = decode_inventory_record(image.data(), r);
  EXPECT_EQ(mark, 'R');
  EXPECT_EQ(r.item_ids[0], -17);
  EXPECT_EQ(r.item_counts[0], 100);
  EXPECT_EQ(r.item_ids[19], -36);
  EXPECT_EQ(r.item_counts[19], 119);
  EXPECT_STREQ(r.desc_lines[0], "line 0");
  EXPECT_STREQ(r.desc_lines[4], "line 4");
  // The file holds 78 'f' characters and no terminator. The decoder ends the text after them.
  EXPECT_EQ(std::string(r.desc_lines[5]), std::string(78, 'f'));  // tail zeroed, text ends
  EXPECT_EQ(r.resurrections_today, 2);
  EXPECT_STREQ(r.death_cry, "death cry");
  EXPECT_EQ(std::string(r.victory_cry), std::string(77, 'v'));
  EXPECT_EQ(r.counters_day, 4321);

  // Written back with real_name[0] as the mark: the same bytes.
  std::vector<uint8_t> out(INVENTORY_RECORD_SIZE, 0xAA);
  encode_inventory_record(r, out.data());
  EXPECT_EQ(out, image);
}

TEST(RecordCodec, DescriptionRecordByTheTableWithCounters) {
  const std::vector<uint8_t> image = description_image();
  PlayerRecord r = MakeCharacter("Zed", "Zachary", 2);
  const uint8_t mark = decode_description_record(image.data(), r);
  EXPECT_EQ(mark, 'Z');
  EXPECT_EQ(r.item_ids[0], -30);
  EXPECT_EQ(r.item_counts[19], 57);
  EXPECT_STREQ(r.desc_lines[5], "desc 5");
  EXPECT_STREQ(r.death_cry, "the cry of death");
  EXPECT_EQ(std::string(r.victory_cry), std::string(79, 'w'));
  EXPECT_EQ(r.day_counter0, 11);
  EXPECT_EQ(r.day_counter1, -123456);
  EXPECT_EQ(r.day_counter2, 13);
  EXPECT_EQ(r.day_counter3, 14);
  EXPECT_EQ(r.resurrections_today, 2);
  EXPECT_EQ(r.family_995, 995);
  EXPECT_EQ(r.counters_day, -300);

  std::vector<uint8_t> out(DESCRIPTION_RECORD_SIZE, 0xAA);
  encode_description_record(r, out.data());
  EXPECT_EQ(out, image);
}

TEST(RecordCodec, LongTextsAreCutToTheirStoredWidth) {
  // 79-character texts (the most an 80-byte field holds) in the fields that
  // the side records keep shorter.
  PlayerRecord r = MakeCharacter("Bob", "Robert", 1);
  std::memset(r.desc_lines[5], 'd', 79);
  r.desc_lines[5][79] = '\0';
  std::memset(r.victory_cry, 'v', 79);
  r.victory_cry[79] = '\0';

  std::vector<uint8_t> inv(INVENTORY_RECORD_SIZE);
  encode_inventory_record(r, inv.data());
  // Byte 557 is the last of the 78-byte field, so a 79-character line is cut to 78.
  EXPECT_EQ(inv[480 + 77], 'd');
  // Byte 558 must still hold the low byte of resurrections_today, not the 79th 'd'.
  EXPECT_EQ(inv[558], static_cast<uint8_t>(r.resurrections_today));  // no spill into the next field
  EXPECT_EQ(inv[640 + 76], 'v');
  EXPECT_EQ(inv[717], static_cast<uint8_t>(r.counters_day));
  EXPECT_EQ(inv[719], 'R');

  PlayerRecord back = r;
  decode_inventory_record(inv.data(), back);
  EXPECT_EQ(std::strlen(back.desc_lines[5]), 78u);
  EXPECT_EQ(std::strlen(back.victory_cry), 77u);

  std::vector<uint8_t> desc(DESCRIPTION_RECORD_SIZE);
  encode_description_record(r, desc.data());
  EXPECT_EQ(desc[719], 'R');
  decode_description_record(desc.data(), back);
  // The description form keeps the full 79 characters of both texts.
  EXPECT_EQ(std::strlen(back.desc_lines[5]), 79u);
  EXPECT_EQ(std::strlen(back.victory_cry), 79u);
}

TEST(RecordCodec, SideDefaults) {
  PlayerRecord r = MakeCharacter("Bob", "Robert", 1);
  // true also resets the day counters and bbs, and sets counters_day to last_day_on.
  apply_side_defaults(r, "A lonely warrior.", true, 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(r.item_ids[i], 0);
    EXPECT_EQ(r.item_counts[i], 0);
  }
  EXPECT_STREQ(r.desc_lines[0], "A lonely warrior.");
  for (int k = 1; k < 6; ++k) EXPECT_STREQ(r.desc_lines[k], "");
  EXPECT_STREQ(r.death_cry, "AAAAAAAAAAAAGGGGGGGGGGHHHHHHHHHHH!!!!");
  EXPECT_STREQ(r.victory_cry, "YES!, I knew I would conquer you.");
  EXPECT_EQ(r.counters_day, r.last_day_on);
  EXPECT_EQ(r.resurrections_today, 0);
  EXPECT_EQ(r.day_counter0, 0);
  EXPECT_EQ(r.day_counter1, 0);
  EXPECT_EQ(r.day_counter2, 0);
  EXPECT_EQ(r.day_counter3, 0);
  EXPECT_EQ(r.bbs, 0);

  // Without the counters (description files) those stay as they were.
  PlayerRecord d = MakeCharacter("Bob", "Robert", 1);
  d.bbs = 4;
  // With false the counters keep the values they held before, and bbs stays 4.
  apply_side_defaults(d, "A lonely warrior.", false, 0);
  EXPECT_EQ(d.resurrections_today, 1);
  EXPECT_EQ(d.day_counter1, 70000);
  EXPECT_EQ(d.bbs, 4);
  EXPECT_STREQ(d.desc_lines[0], "A lonely warrior.");
}

}  // namespace
