// On-disk forms of the character record: the 236-byte full host record, the
// 168-byte short inter-board record, the 720-byte inventory and 736-byte description records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/player_record.h"

constexpr size_t FULL_RECORD_SIZE = 236;         // PLAYER.DAT, NPC.DAT
constexpr size_t SHORT_RECORD_SIZE = 168;        // BBSDATA.n, IN/ and OUT/INTRYOLM.DAT
constexpr size_t INVENTORY_RECORD_SIZE = 720;    // PLAYERS.INV, NPCS.INV
constexpr size_t DESCRIPTION_RECORD_SIZE = 736;  // DESCDATA.n

// Host records.  A text field is a length byte and a fixed number of
// characters.  Decoding cuts the text at the length (a length above the
// capacity counts as the capacity) and at a NUL, zero-fills the rest of the
// in-memory field, sets `name` = raw_name without colour codes, and keeps the
// bytes read in the record (stored_host).  Encoding writes a text field whose
// value those kept bytes (of the same form) decode to as those bytes, so an
// unchanged field is written back byte for byte; any other text is written as
// the length (strlen, at most the capacity), the text and zero bytes.  Fields
// the short form lacks are left as they are on decode.
void encode_full_record(const PlayerRecord& record, uint8_t out[FULL_RECORD_SIZE]);
void decode_full_record(const uint8_t in[FULL_RECORD_SIZE], PlayerRecord& record);
void encode_short_record(const PlayerRecord& record, uint8_t out[SHORT_RECORD_SIZE]);
void decode_short_record(const uint8_t in[SHORT_RECORD_SIZE], PlayerRecord& record);

// Side records: item slots, description lines, cries, and (description record)
// the daily counters.  The owner mark written is real_name[0]; decoding
// returns the stored mark.  Texts are kept and written back as host texts are
// (stored_side).  Texts stored shorter than their 80-byte field
// (desc_lines 5, victory_cry) come back with the missing tail zeroed; every
// decoded text is NUL-terminated within its field.
void encode_inventory_record(const PlayerRecord& record, uint8_t out[INVENTORY_RECORD_SIZE]);
uint8_t decode_inventory_record(const uint8_t in[INVENTORY_RECORD_SIZE], PlayerRecord& record);
void encode_description_record(const PlayerRecord& record,
                               uint8_t out[DESCRIPTION_RECORD_SIZE]);
uint8_t decode_description_record(const uint8_t in[DESCRIPTION_RECORD_SIZE],
                                  PlayerRecord& record);

// Fresh side data for a record whose side record is missing or belongs to
// someone else: empty item slots, desc_lines 0 = `first_line`, the stock
// cries; the kept side bytes are dropped.  With `counters` (the inventory-file cases) also the daily counters
// zeroed, counters_day = last_day_on and bbs = `home_bbs`.
void apply_side_defaults(PlayerRecord& record, const char* first_line, bool counters,
                         int16_t home_bbs);

// Copies `src` into `dst` (capacity `cap` including the NUL) without colour
// codes: each backquote is dropped with the character after it.
void strip_colour_codes(char* dst, size_t cap, const char* src);
