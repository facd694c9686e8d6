// Record files encoded field by field, as the module reads and writes them.
#include "common/records.h"

#include "host/record_codec.h"

// Each record's fixed-size full encoding follows the last, so record i starts at byte i *
// FULL_RECORD_SIZE, the offset DecodedRecord reads it back from; an empty list gives an empty
// string.
std::string EncodedRecords(const std::vector<PlayerRecord>& records) {
  std::string bytes;
  for (const PlayerRecord& r : records) {
    uint8_t encoded[FULL_RECORD_SIZE];
    encode_full_record(r, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), sizeof encoded);
  }
  return bytes;
}

std::string EncodedSideRecords(const std::vector<PlayerRecord>& records) {
  std::string bytes;
  // Each record is taken by copy, so setting the owner mark leaves the caller's records unchanged.
  for (PlayerRecord r : records) {
    r.real_name[0] = r.name[0];  // the side record's owner mark
    uint8_t encoded[INVENTORY_RECORD_SIZE];
    encode_inventory_record(r, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), sizeof encoded);
  }
  return bytes;
}

PlayerRecord DecodedRecord(const std::string& full, int index, const std::string& side) {
  PlayerRecord r{};
  const size_t at = static_cast<size_t>(index) * FULL_RECORD_SIZE;
  // A record the bytes do not wholly reach is not decoded and stays zero; index 2, for example,
  // needs full.size() >= 3 * FULL_RECORD_SIZE.
  if (full.size() >= at + FULL_RECORD_SIZE)
    decode_full_record(reinterpret_cast<const uint8_t*>(full.data()) + at, r);
  const size_t side_at = static_cast<size_t>(index) * INVENTORY_RECORD_SIZE;
  // With the default empty `side`, the pack fields stay zero.
  if (side.size() >= side_at + INVENTORY_RECORD_SIZE)
    decode_inventory_record(reinterpret_cast<const uint8_t*>(side.data()) + side_at, r);
  return r;
}

std::string EncodedItems(const std::vector<TreasureRecord>& items) {
  std::string bytes;
  // The count goes low byte first: 300 items give the bytes 0x2C then 0x01.
  bytes += static_cast<char>(items.size() & 0xFF);
  bytes += static_cast<char>(items.size() >> 8);
  for (const TreasureRecord& t : items) {
    uint8_t encoded[TREASURE_RECORD_SIZE];
    encode_treasure(t, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), sizeof encoded);
  }
  return bytes;
}
