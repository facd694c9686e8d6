// The character screens: the caller's statistics, the gypsy's report that tells
// more the more she was paid, and the numbered list of every character.
#include "ui/info_screens.h"

#include "host/player_io.h"
#include "host/roster.h"
#include "kit/od.h"
#include "host/state.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// Rows per list page: when 18 rows have been shown, the 19th row first pauses, clears the screen
// and repeats the heading and column line.
constexpr int kListPageLines = 18;

// The rule under every heading, in dark green, and its line end.
void PrintRule() {
  od_printf("`dark green`");
  DrawRule();
  od_printf("\n\r");
}

const char* YesNo(bool yes) { return yes ? "Yes" : "No"; }
// Only 0 reads as Male; every other value prints Female.
const char* SexText(uint8_t sex) { return sex == 0 ? "Male" : "Female"; }

// married_to is a position in the roster, counted from 0 at its head.  The
// roster is built when nobody has built it yet; a position it does not reach
// shows "Unknown".
const char* SpouseName(int16_t married_to) {
  // -1 is the only value meaning unmarried; any other negative position prints "Unknown" without
  // touching the roster.
  if (married_to == -1) return "Not Married";
  if (married_to < 0) return "Unknown";
  if (list == nullptr) GetPlayersList(1);
  const RosterNode* entry = list;
  // Steps married_to links from the head, so married_to 2 lands on the third node; if the roster
  // ends first, entry is null and "Unknown" is returned.
  for (int16_t i = 0; entry != nullptr && i < married_to; ++i) entry = entry->next;
  return entry != nullptr ? entry->name : "Unknown";
}

// ---- PlayersInfo ----

// One row of the skills table.  The skill names share the columns of the
// first row: a colon after 15 columns without points, after 14 with them.
constexpr const char* kSkillWithout[3] = {
    "`DARK GREEN`  Death Knight   : `BRIGHT GREEN`%-17.17s  ",
    "`DARK GREEN`  Mystical       : `BRIGHT GREEN`%-17.17s  ",
    "`DARK GREEN`  Thieving       : `BRIGHT GREEN`%-17.17s  "};
constexpr const char* kSkillWith[3] = {
    "`DARK GREEN`  Death Knight  : `BRIGHT GREEN`%-17d  ",
    "`DARK GREEN`  Mystical      : `BRIGHT GREEN`%-17d  ",
    "`DARK GREEN`  Thieving      : `BRIGHT GREEN`%-17d  "};

// skill must be 0, 1 or 2: it indexes both format tables and both record arrays.
void PrintSkillRow(int skill, const PlayerRecord& record) {
  // Zero points print the word "None" through the %s table; any other count goes through the %d
  // table, whose label is one column shorter so both rows line up.
  if (record.skill_points[skill] == 0)
    od_printf(kSkillWithout[skill], "None");
  else
    od_printf(kSkillWith[skill], record.skill_points[skill]);
  // Same choice for the uses column: "None" for zero, otherwise the number.
  if (record.skill_uses[skill] == 0)
    od_printf("`DARK GREEN`Use Points         : `BRIGHT GREEN`%-10s\n\r", "None");
  else
    od_printf("`DARK GREEN`Use Points           : `BRIGHT GREEN`%-10d\n\r", record.skill_uses[skill]);
}

// Only 1 and 2 have their own words; 0 and every other value fall through to Thieving.
const char* SkillClassWord(uint8_t skill_class) {
  if (skill_class == 1) return "Warrior";
  if (skill_class == 2) return "Mystical";
  return "Thieving";
}

// ---- ViewInfo ----

void ReportHeading(bool everything) {
  // everything is true only for the last page of ViewInfo, the one gated by the larger payment.
  if (everything)
    od_printf("`BRIGHT green`You have given me so much money, that I will tell you everything else I know!\n\r");
  else
    od_printf("`bright green`This is what I will tell you.\n\r");
  PrintRule();
}

// Waits for a key before clearing, so the caller reads the page before the next section replaces
// it.
void PageBreak() {
  Pause();
  g_clr_scr();
}

void ReportIdentity(const PlayerRecord& r) {
  od_printf("`DARK GREEN`Player Name  : `BRIGHT GREEN`%s\n\r", r.name);
  od_printf("`DARK GREEN`Player Sex   : `BRIGHT GREEN`%s\n\r", SexText(r.sex));
  od_printf("`DARK GREEN`Is Player On Now?         : `BRIGHT GREEN`%s\n\r", YesNo(r.on_now != 0));
  // Only kHostYes counts as Yes; any other stored value shows No.
  od_printf("`DARK GREEN`Is the Player in the Inn? : `BRIGHT GREEN`%s\n\r", YesNo(r.in_inn == kHostYes));
  od_printf("`DARK GREEN`Is the Player Dead?       : `BRIGHT GREEN`%s\n\r\n\r", YesNo(r.dead == kHostYes));
  od_printf("`DARK GREEN`Player Kills : `BRIGHT GREEN`%d\n\r", r.player_kills);
  // Widened to long so the argument matches %ld whatever width the record field has.
  od_printf("`DARK GREEN`Experience   : `BRIGHT GREEN`%ld\n\r", static_cast<long>(r.experience));
  od_printf("`DARK GREEN`Game Wins    : `BRIGHT GREEN`%d\n\r", r.game_wins);
  od_printf("`DARK GREEN`Total Lays   : `BRIGHT GREEN`%d\n\r\n\r", r.lays);
}

// Printed in place of the identity block when the payment is below level * 10; the later sections
// are still tested on their own.
void ReportRefusal(const PlayerRecord& r) {
  od_printf("`Bright Green`You will have to pay me more than that to find out anything about %s!\n\r\n\r", r.name);
  od_printf("`Bright Green`Remeber, I know how strong your opponents are and you must pay more for\n\r");
  od_printf("`Bright Green`information about stronger opponents.\n\r");
}

void ReportFamily(const PlayerRecord& r) {
  // SpouseName may build the global roster as a side effect.
  od_printf("`DARK GREEN`Married to            : `BRIGHT GREEN`%s\n\r", SpouseName(r.married_to));
  od_printf("`DARK GREEN`Number of Kids        : `BRIGHT GREEN`%d\n\r", r.kids);
  od_printf("`DARK GREEN`Last Day Played       : `BRIGHT GREEN`%d\n\r", r.last_day_played);
  od_printf("`DARK GREEN`Last Day Reincarnated : `BRIGHT GREEN`%d\n\r", r.last_day_reincarnated);
  od_printf("`DARK GREEN`Hit Points   : ( `BRIGHT GREEN`%d`Dark Green` of `Bright Green`%d `dark green`) \n\r",
            r.hit_points, r.max_hit_points);
  od_printf("`DARK GREEN`Defense      : `BRIGHT GREEN`%d\n\r", r.defense);
  od_printf("`DARK GREEN`Strength     : `BRIGHT GREEN`%d\n\r", r.strength);
  od_printf("`DARK GREEN`Charm        : `BRIGHT GREEN`%d\n\r", r.charm);
}

void ReportFighting(const PlayerRecord& r) {
  od_printf("`DARK GREEN`Fights left       : `BRIGHT GREEN`%d\n\r", r.forest_fights);
  od_printf("`DARK GREEN`Human Fights left : `BRIGHT GREEN`%d\n\r", r.player_fights);
  od_printf("`DARK GREEN`Weapon Name       : `BRIGHT GREEN`%s\n\r", r.weapon_name);
  od_printf("`DARK GREEN`Armour Name       : `BRIGHT GREEN`%s\n\r", r.armour_name);
  od_printf("`DARK GREEN`Players Level     : `BRIGHT GREEN`%d\n\r", r.level);
  od_printf("`DARK GREEN`Seen the Master?  : `BRIGHT GREEN`%s\n\r", YesNo(r.seen_master == kHostYes));
  od_printf("`DARK GREEN`Seen the Dragon?  : `BRIGHT GREEN`%s\n\r", YesNo(r.seen_dragon == kHostYes));
}

void ReportWealth(const PlayerRecord& r) {
  od_printf("`DARK GREEN`Gold in Hand      : `BRIGHT GREEN`%ld\n\r", static_cast<long>(r.gold));
  od_printf("`DARK GREEN`Gold in Bank      : `BRIGHT GREEN`%ld\n\r", static_cast<long>(r.bank));
  od_printf("`DARK GREEN`Gems on Hand      : `BRIGHT GREEN`%d\n\r", r.gems);
  od_printf("`DARK GREEN`Does the Player Have a Horse? : `BRIGHT GREEN`%s\n\r", YesNo(r.horse == 1));
}

void ReportSkills(const PlayerRecord& r) {
  // Same mapping as SkillClassWord: 1 and 2 are named, everything else is Thieving.
  const char* interest = r.skill_class == 1   ? "Warrior Skills"
                         : r.skill_class == 2 ? "Mystical Skills"
                                              : "Thieving Skills";
  od_printf("\n\r`DARK GREEN`Player is currently interested in : `BRIGHT GREEN`%s\n\r", interest);
  od_printf("`DARK GREEN`Death Knight Skills      : `BRIGHT GREEN`%d\n\r", r.skill_points[0]);
  od_printf("`DARK GREEN`Death Knight Skills Left : `BRIGHT GREEN`%d\n\r", r.skill_uses[0]);
  od_printf("`DARK GREEN`Mystical Skills          : `BRIGHT GREEN`%d\n\r", r.skill_points[1]);
  od_printf("`DARK GREEN`Mystical Skills Left     : `BRIGHT GREEN`%d\n\r", r.skill_uses[1]);
  od_printf("`DARK GREEN`Thieving Skills          : `BRIGHT GREEN`%d\n\r", r.skill_points[2]);
  od_printf("`DARK GREEN`Thieving Skills Left     : `BRIGHT GREEN`%d\n\r", r.skill_uses[2]);
}

void ReportSecrets(const PlayerRecord& r) {
  od_printf("`DARK GREEN`Flirted with another player? : `BRIGHT GREEN`%s\n\r", YesNo(r.flirted == kHostYes));
  od_printf("`DARK GREEN`Seen Bard     : `BRIGHT GREEN`%s\n\r", YesNo(r.seen_bard == kHostYes));
  od_printf("`DARK GREEN`Seen Violet   : `BRIGHT GREEN`%s\n\r", YesNo(r.seen_violet == kHostYes));
  od_printf("`DARK GREEN`Weapon Number : `BRIGHT GREEN`%d\n\r", r.weapon_number);
  od_printf("`DARK GREEN`Armour Number : `BRIGHT GREEN`%d\n\r", r.armour_number);
  od_printf("`DARK GREEN`Has Player Done Secret?   : `BRIGHT GREEN`%s\n\r", YesNo(r.done_secret == kHostYes));
  od_printf("`DARK GREEN`Should Weird Event Occur? : `BRIGHT GREEN`%s\n\r", YesNo(r.weird_event == kHostYes));
  // %.5s prints at most five characters, so the field needs no terminator within them.
  od_printf("`DARK GREEN`Time Player Entered YOLM  : `BRIGHT GREEN`%.5s\n\r", r.time_entered);
  od_printf("`DARK GREEN`Last Day On Stat used     : `BRIGHT GREEN`%d\n\r", r.last_day_on);
}

// ---- ShowPlayersList ----

// The heading and the column line; the rule under them on the first page
// only (later pages repeat the heading and the column line).
void ListHeading(int which, bool first_page) {
  // which 1 is the NPC-only list; every other value lists all characters.
  if (which == 1)
    od_printf("`bright white`Listing of all `magenta`Qelvarans`bright white`.\n\r\n\r");
  else
    od_printf("`bright white`Listing of all YOLM Players.\n\r\n\r");
  // Headings are passed as arguments so their widths come from the format, matching the row
  // layout.
  od_printf("  `bright green`%s   %-20s   %s  %s  %s  %s  %s\n\r", "Number", "Player's Name", "Class",
            "Level", "Experience", "Status", "On Now?");
  if (first_page) PrintRule();
}

// The coloured columns are program texts with colour names, printed as formats
// of their own (colour names in arguments are not switched).
void PrintListColumns(const PlayerRecord& r) {
  // Class words are padded to six columns ("Mage  ", "Thief ") so the level and experience columns
  // stay aligned.
  if (r.skill_class == 1)
    od_printf("`bright blue`Knight");
  else if (r.skill_class == 2)
    od_printf("`magenta`Mage  ");
  else
    od_printf("`cyan`Thief ");
  od_printf("  %3d %12ld ", r.level, static_cast<long>(r.experience));
  if (r.dead == kHostYes)
    od_printf("`red` Dead ");
  else
    od_printf("`bright white` Alive");
  od_printf("  ");
  // Only exactly 1 shows Yes here, while ReportIdentity treats any nonzero on_now as Yes.
  if (r.on_now == 1)
    od_printf("`bright flashing red`   Yes");
  else
    od_printf("`bright black`   No");
  od_printf("\n\r");
}

}  // namespace

void PlayersInfo(const PlayerRecord& record) {
  g_clr_scr();
  od_printf("`bright green`%s's`green` `DARK GREEN`(`BRIGHT GREEN`%s`green`) Information\n\r", record.name,
            SexText(record.sex));
  PrintRule();
  // Left-column values are padded to 17 and right-column values to 10, so the two label columns
  // form a fixed grid.
  od_printf("`DARK GREEN`  Gems on Hand  : `BRIGHT GREEN`%-17d  ", record.gems);
  od_printf("`DARK GREEN`Hit Points           : `BRIGHT GREEN`%d`Dark Green` of `Bright Green`%d`dark green`\n\r",
            record.hit_points, record.max_hit_points);
  od_printf("`DARK GREEN`  Gold on hand  : `BRIGHT GREEN`%-17ld`green`  ", static_cast<long>(record.gold));
  od_printf("`DARK GREEN`Gold in bank         : `BRIGHT GREEN`%-10ld`green`\n\r", static_cast<long>(record.bank));
  od_printf("`DARK GREEN`  Forest Fights : `BRIGHT GREEN`%-17d`green`  ", record.forest_fights);
  od_printf("`DARK GREEN`Player Fights Left   : `BRIGHT GREEN`%-10d`green`\n\r\n\r", record.player_fights);
  // %-17.17s both pads and truncates, so a long weapon name cannot push the right column out of
  // place.
  od_printf("`DARK GREEN`  Weapon        : `BRIGHT GREEN`%-17.17s`green`  ", record.weapon_name);
  od_printf("`DARK GREEN`Attack Strength      : `BRIGHT GREEN`%-10d\n\r", record.strength);
  od_printf("`DARK GREEN`  Armour        : `BRIGHT GREEN`%-17.17s`green`  ", record.armour_name);
  od_printf("`DARK GREEN`Defensive Strength   : `BRIGHT GREEN`%-10d\n\r", record.defense);
  od_printf("`DARK GREEN`  Total Lays    : `BRIGHT GREEN`%-17d`green`  ", record.lays);
  od_printf("`DARK GREEN`Charm                : `BRIGHT GREEN`%-10d\n\r", record.charm);
  od_printf("`DARK GREEN`  Experience    : `BRIGHT GREEN`%-17ld  ", static_cast<long>(record.experience));
  od_printf("`DARK GREEN`Current Player Level : `BRIGHT GREEN`%-10d`green`\n\r", record.level);
  od_printf("`DARK GREEN`  Player Kills  : `BRIGHT GREEN`%-17d`green`  ", record.player_kills);
  od_printf("`DARK GREEN`Total Game Wins      : `BRIGHT GREEN`%-10d\n\r", record.game_wins);
  od_printf("`DARK GREEN`  Married to    : `BRIGHT GREEN`%-17.17s  ", SpouseName(record.married_to));
  od_printf("`DARK GREEN`Number of Your Kids  : `BRIGHT GREEN`%-d\n\r", record.kids);

  // %42s right-aligns the heading to end at column 42, over the middle of the table.
  od_printf("\n\r`bright green`%42s\n\r", "Player Skills");
  for (int skill = 0; skill < 3; ++skill) PrintSkillRow(skill, record);

  od_printf("\n\r`DARK GREEN`  You are currently interested in `bright green`%s`green` Skills.\n\r",
            SkillClassWord(record.skill_class));
  if (record.horse == 1) od_printf("`DARK GREEN`  You are travelling with a `bright green`Horse`green`.\n\r");
  // The fairy line reads the global yolm, not the record passed in.
  if (yolm.fairy == 1) od_printf("`DARK GREEN`  You currently have a `bright green`Fairy`green`.\n\r");
  od_printf("\n\r");
  Pause();
}

void ViewInfo(const PlayerRecord& record, int32_t paid, int full) {
  // The whole screen is saved on the stack and restored after the final pause, so the report
  // leaves the caller's previous screen as it was.
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  g_clr_scr();
  // Copied to int32_t so the products with the factors below are computed in 32 bits.
  const int32_t level = record.level;
  // Every section gated by earned shows when full is 1; otherwise paid must reach level * factor.
  // Example: level 5, paid 600: identity (50), family (250) and fighting (500) show, wealth (1000)
  // and skills (1500) do not.
  auto earned = [&](int32_t factor) { return full == 1 || paid >= level * factor; };

  ReportHeading(false);
  if (earned(10))
    ReportIdentity(record);
  else
    ReportRefusal(record);
  if (earned(50)) ReportFamily(record);
  if (earned(100)) {
    // Fighting starts a fresh page with the heading repeated, after a pause on the first page.
    PageBreak();
    ReportHeading(false);
    ReportFighting(record);
  }
  if (earned(200)) ReportWealth(record);
  if (earned(300)) ReportSkills(record);
  // The secrets page is not gated by earned: even with full 1 the payment must reach level * 100
  // (500 at level 5), otherwise level * 1000 (5000 at level 5).
  if (paid >= level * (full == 1 ? 100 : 1000)) {
    PageBreak();
    ReportHeading(true);
    ReportSecrets(record);
  }
  Pause();
  od_restore_screen(saved);
}

void ShowPlayersList(int which) {
  // Called every time, unlike SpouseName, which calls it only when list is still null.
  GetPlayersList(1);
  g_clr_scr();
  ListHeading(which, true);
  // The list reads into a record of its own and leaves the current opponent
  // as it was.
  int shown = 0;
  for (const RosterNode* entry = list; entry != nullptr; entry = entry->next) {
    // In the NPC list, player entries are skipped and do not count toward shown or the page
    // breaks.
    if (which == 1 && entry->is_npc == 0) continue;
    // shown > 0 keeps the first row from triggering a break; later breaks fall on 18, 36, and so
    // on.
    if (shown > 0 && shown % kListPageLines == 0) {
      Pause();
      g_clr_scr();
      ListHeading(which, false);
    }
    // A fresh zeroed record for each row, so fields that GetPlayerInfo leaves unset print as zero
    // or empty.
    PlayerRecord character{};
    // NPC entries are read from kNpcFile and players from kPlayerFile, by the same account number
    // field.
    GetPlayerInfo(character, entry->account, entry->is_npc != 0 ? kNpcFile : kPlayerFile);
    // Falls back to the roster's name when the record came back with an empty name.
    const char* name = character.name[0] != '\0' ? character.name : entry->name;
    // Counted before printing, so numbers start at 1; NPC rows also advance the count but show
    // "Qelvaran" instead, so player numbers skip past them in the full list.
    ++shown;
    if (entry->is_npc == 0)
      od_printf(" `bright green`%4d`dark green`) -   `bright white`%-20s   ", shown, name);
    else
      od_printf("`bright green`Qelvaran`dark green`   `bright white`%-20s   ", name);
    // The remaining columns come from the record just read, not from the roster entry.
    PrintListColumns(character);
  }
}
