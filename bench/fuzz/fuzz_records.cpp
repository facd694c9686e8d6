// Fuzzes the decoders of the binary records other programs write (player and
// non-player files, inventory and description side files, action records,
// the item files): any bytes decode without a fault, every text comes out
// NUL-terminated, and a decoded record encodes and decodes to itself.
#include "fuzz_check.h"
#include <cstdint>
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

template <size_t N, typename Decode, typename Encode>
void RoundTrip(const uint8_t* data, size_t size, Decode decode, Encode encode) {
  if (size < N) return;
  PlayerRecord first{}, second{};
  decode(data, first);
  CheckTexts(first);
  uint8_t again[N];
  encode(first, again);
  decode(again, second);
  FUZZ_CHECK(std::memcmp(&first, &second, sizeof first) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoundTrip<FULL_RECORD_SIZE>(data, size, decode_full_record, encode_full_record);
  RoundTrip<SHORT_RECORD_SIZE>(data, size, decode_short_record, encode_short_record);
  RoundTrip<INVENTORY_RECORD_SIZE>(
      data, size, [](const uint8_t* in, PlayerRecord& r) { decode_inventory_record(in, r); },
      encode_inventory_record);
  RoundTrip<DESCRIPTION_RECORD_SIZE>(
      data, size, [](const uint8_t* in, PlayerRecord& r) { decode_description_record(in, r); },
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
