// The character record shared with the host game: every field of the caller,
// an opponent or a non-player character while the module holds it in memory.
#pragma once

#include <cstdint>

// The host game's "yes" in its flag fields (dead, in_inn, seen_master ...):
// 5 is true, anything else false.
inline constexpr uint8_t kHostYes = 5;

// In memory the record is a plain struct; the on-disk forms (236-byte full
// host record, 168-byte short inter-board record, 720-byte inventory record,
// 736-byte description record) are encoded field by field in record_codec.h.
// A number in a field's name (host_95, family_995) and the byte numbers in
// the comments count in the family's 1000-byte packed record layout (the
// in-memory record of the original), not in any of the disk forms.
struct PlayerRecord {
  char raw_name[21];        // name with host colour codes
  char name[21];            // raw_name without colour codes
  char real_name[51];       // BBS user's real name; [0] is the side-file owner mark
  int16_t hit_points;
  int16_t host_95;          // host field carried unchanged; layout byte 95
  int16_t host_97;          // host field; layout byte 97
  int16_t max_hit_points;
  int16_t weapon_number;
  char weapon_name[21];
  int16_t seen_master;
  int16_t forest_fights;
  int16_t player_fights;
  int32_t gold;
  int32_t bank;
  int16_t defense;
  int16_t strength;
  int16_t charm;
  int16_t seen_dragon;
  int16_t seen_violet;
  int16_t level;
  int16_t last_day_played;
  char armour_name[21];
  int16_t armour_number;
  uint8_t dead;             // 5 = dead
  uint8_t in_inn;           // 5 = in the inn
  int16_t gems;
  int32_t experience;
  uint8_t sex;              // 0 male
  uint8_t seen_bard;
  int16_t last_day_reincarnated;
  int16_t lays;
  int16_t host_189;         // host field; layout byte 189
  uint8_t on_now;
  int16_t last_day_on;
  char time_entered[6];
  uint8_t skill_class;      // 1 death knight, 2 mystical, else thieving
  int16_t horse;
  char host_203[26];        // host text; layout byte 203
  int16_t married_to;       // -1 not married, else a roster position
  int16_t kids;
  int16_t game_wins;
  uint8_t skill_points[3];
  uint8_t skill_uses[3];
  uint8_t host_241;         // host field; layout byte 241
  int16_t host_242;         // host field; layout byte 242
  int32_t host_244;         // host field; layout byte 244
  int16_t player_kills;
  int16_t weird_event;
  uint8_t done_secret;
  uint8_t flirted;
  uint8_t host_254[3];      // host fields; layout bytes 254..256
  int16_t account;          // record number it was read from
  int16_t is_npc;           // 1 when read from the non-player file
  int16_t item_ids[20];
  int16_t item_counts[20];
  char desc_lines[6][80];
  char death_cry[80];
  char victory_cry[80];
  int16_t bbs;              // home board number
  // Layout bytes 983..998: the family's daily counters and their day.
  int16_t day_counter0;     // 983
  int32_t day_counter1;     // 985
  int16_t day_counter2;     // 989
  int16_t day_counter3;     // 991
  int16_t resurrections_today;  // 993
  int16_t family_995;       // 995; kept in the description file only
  int16_t counters_day;     // last_day_on for which the counters hold

  // Set by the reader when the side file could not be opened: the side fields
  // are not this character's, so the writer leaves the side record of
  // (unread_side_account, unread_side_selector) alone until the next read.
  bool side_unread;
  int16_t unread_side_account;
  int16_t unread_side_selector;

  // The bytes the record and its side record were last decoded from, so that
  // a text field the module did not change is written back byte for byte
  // (bytes after its terminator, a length byte above its capacity).  A size
  // of 0: not read from disk; every text is written as text and zeros.
  uint16_t stored_host_size;    // FULL_RECORD_SIZE or SHORT_RECORD_SIZE
  uint8_t stored_host[236];     // room for FULL_RECORD_SIZE
  uint16_t stored_side_size;    // INVENTORY_RECORD_SIZE or DESCRIPTION_RECORD_SIZE
  uint8_t stored_side[736];     // room for DESCRIPTION_RECORD_SIZE
};

// The daily counters started afresh: zeroed, and held for the day the
// character was last on.
inline void RestartDailyCounters(PlayerRecord& r) {
  r.day_counter0 = 0;
  r.day_counter1 = 0;
  r.day_counter2 = 0;
  r.day_counter3 = 0;
  r.resurrections_today = 0;
  r.counters_day = r.last_day_on;
}
