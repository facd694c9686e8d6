// Fuzzes the decoders of the binary records other programs write (player and
// non-player files, inventory and description side files, action records,
// the item files): any bytes decode without a fault, every text comes out
// NUL-terminated, and a decoded record encodes and decodes to itself.
#include "fuzz_check.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/player_record.h"
#include "host/record_codec.h"
#include "items/item_record.h"
#include "world/action_record.h"

namespace {

template <size_t N>
bool Terminated(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

void CheckTexts(const PlayerRecord& r) {
  FUZZ_CHECK(Terminated(r.raw_name) && Terminated(r.name) && Terminated(r.real_name));
  FUZZ_CHECK(Terminated(r.weapon_name) && Terminated(r.armour_name));
  for (const auto& line : r.desc_lines) FUZZ_CHECK(Terminated(line));
  FUZZ_CHECK(Terminated(r.death_cry) && Terminated(r.victory_cry));
}

// Decodes, encodes and decodes again: the two records must agree byte for
// byte.  A side record's owner mark is written from the owner's real name,
// so the name is made to carry the mark that was read.
template <size_t N, typename Decode, typename Encode>
void RoundTrip(const uint8_t* data, size_t size, Decode decode, Encode encode) {
  if (size < N) return;
  PlayerRecord first{}, second{};
  const int mark = decode(data, first);
  CheckTexts(first);
  if (mark >= 0) first.real_name[0] = static_cast<char>(mark);
  uint8_t again[N];
  encode(first, again);
  second.real_name[0] = first.real_name[0];
  decode(again, second);
  const auto* a = reinterpret_cast<const unsigned char*>(&first);
  const auto* b = reinterpret_cast<const unsigned char*>(&second);
  for (size_t i = 0; i < sizeof first; ++i) {
    if (a[i] != b[i]) std::fprintf(stderr, "record byte %zu: %02x then %02x\n", i, a[i], b[i]);
    FUZZ_CHECK(a[i] == b[i]);
  }
}

int Host(void (*decode)(const uint8_t*, PlayerRecord&), const uint8_t* in, PlayerRecord& r) {
  decode(in, r);
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoundTrip<FULL_RECORD_SIZE>(
      data, size, [](const uint8_t* in, PlayerRecord& r) { return Host(decode_full_record, in, r); },
      encode_full_record);
  RoundTrip<SHORT_RECORD_SIZE>(
      data, size, [](const uint8_t* in, PlayerRecord& r) { return Host(decode_short_record, in, r); },
      encode_short_record);
  RoundTrip<INVENTORY_RECORD_SIZE>(
      data, size,
      [](const uint8_t* in, PlayerRecord& r) { return static_cast<int>(decode_inventory_record(in, r)); },
      encode_inventory_record);
  RoundTrip<DESCRIPTION_RECORD_SIZE>(
      data, size,
      [](const uint8_t* in, PlayerRecord& r) { return static_cast<int>(decode_description_record(in, r)); },
      encode_description_record);
  if (size >= ACTION_RECORD_SIZE) {
    ActionRecord a{};
    DecodeAction(data, a);
    for (const auto& line : a.line) FUZZ_CHECK(Terminated(line));
  }
  if (size >= TREASURE_RECORD_SIZE) {
    TreasureRecord t{};
    decode_treasure(data, t);
    FUZZ_CHECK(Terminated(t.name) && Terminated(t.use_message) && Terminated(t.used_up_message));
    for (const auto& line : t.desc_lines) FUZZ_CHECK(Terminated(line));
  }
  return 0;
}
