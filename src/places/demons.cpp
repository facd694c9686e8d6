// Curses: the dialogue in the trailer, fate's choice of a demon, the delivery
// of the demon's deed to its victim and the demon's report to the summoner.
#include "places/demons.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "combat/ledger_pay.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/demon_table.h"
#include "places/place_screen.h"
#include "host/random.h"
#include "ui/info_screens.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/announce.h"
#include "world/telegram.h"

namespace {

constexpr const char* kFatesDemons[26] = {
    "Aisha",  "Ara",     "Celosia", "Dunmore",   "Eswin",   "Fabron", "Gaspar",
    "Hagar",  "Isolde",  "Jinx",    "Kerry",     "Leatrix", "Lachlan", "Luther",
    "Melchior", "Ormund", "Quendrida", "Renshaw", "Selena", "Sproule", "Tempest",
    "Thurlow", "Vahsti", "Wythe",   "Xenos",     "Ynez"};

bool Is(const char* typed, const char* word) {
  const char letter[2] = {word[0], '\0'};
  return strcasecmp(typed, word) == 0 || strcasecmp(typed, letter) == 0;
}

void ShowWillingDemons() {
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  g_clr_scr();
  g_send_file("VORN0011");
  WaitKey();
  od_restore_screen(saved);
}

// Asks for the demon; false when the caller quits.  `name` holds 11 bytes.
bool AskForDemon(char* name) {
  for (;;) {
    od_printf("`dark green`Name the demon, (`bright green`L`dark green`)ist, (`bright green`D`dark green`)emon's "
              "decide or (`bright green`Q`dark green`)uit: `Bright Green`");
    char typed[11];
    od_input_str(typed, 10, 32, 127);
    if (Is(typed, "LIST")) {
      ShowWillingDemons();
      continue;
    }
    if (typed[0] == '\0' || Is(typed, "QUIT")) return false;
    std::snprintf(name, 11, "%s", Is(typed, "Demon's") ? GetDemon() : typed);
    return true;
  }
}

// Asks for the victim and loads it into `opponent`; false when the curse ends.
bool AskForVictim() {
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  bool listed = false;
  for (;;) {
    od_printf("`dark Green`Name`dark green` the damned, (`bright green`#`dark green`), (`bright green`L`dark green`)ist "
              "or (`bright green`Q`dark green`)uit?:  `Bright Green`");
    char typed[21];
    od_input_str(typed, 20, 32, 127);
    if (Is(typed, "LIST")) {
      if (!listed) od_save_screen(saved);
      ShowPlayersList(0);
      listed = true;
      continue;
    }
    if (typed[0] == '\0' || Is(typed, "QUIT")) {
      if (listed) od_restore_screen(saved);
      return false;
    }
    if (CheckInput(typed, 0, 0) != 0) {
      if (listed) {
        od_printf("\n\r");
        WaitKey();
        od_restore_screen(saved);
      }
      return false;
    }
    if (listed) od_restore_screen(saved);
    return true;
  }
}

void Refuse(const char* demon_name) {
  g_clr_scr();
  od_printf("\n\r`dark green`After several minutes of incantations `bright green`Minerva`dark green` speaks to you:\n\r");
  od_printf("\n\r`bright blue`\"The demon `Bright black`%s `bright blue` does not wish to serve me.\n\r", demon_name);
  od_printf("You will have to name another demon, and pay the fee again.\"\n\r\n\r");
  od_printf("`Dark Green`\n\rHint - You may need to decipher the list of Demons of Old\n\r");
  WaitKey();
}

// One line of the demon's report: the change it tells of, its text, and the
// name that follows the amount in it, if any.  In the order they are told.
enum class ReportName { kNone, kVictim, kDemon };
struct ReportRow {
  int64_t (*change)(const ActionChanges& c);
  const char* format;  // the amount taken (as a positive number), then the name
  ReportName name;
  bool gold;  // the amount is gold (printed as a long); else a 16-bit count (an int)
};
constexpr ReportRow kReportRows[] = {
    {[](const ActionChanges& c) -> int64_t { return c.gold; },
     "     - `Bright cyan`%ld`Bright blue` gold were taken from `bright cyan`%s's`bright blue` hands\n\r", ReportName::kVictim, true},
    {[](const ActionChanges& c) -> int64_t { return c.bank; },
     "     - `Bright cyan`%ld`Bright blue` gold have been taken from the bank\n\r", ReportName::kNone, true},
    {[](const ActionChanges& c) -> int64_t { return c.gems; },
     "     - `Bright cyan`%d`Bright blue` gems have been stolen by `bright black`%s\n\r", ReportName::kDemon, false},
    {[](const ActionChanges& c) -> int64_t { return c.lays; },
     "     - `Bright cyan`%d`Bright blue` lays were forgotten due to the curse\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.kids; },
     "     - `Bright cyan`%d`Bright blue` kids were assasinated and damned to hell\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.strength; },
     "     - `Bright cyan`%d`Bright blue` of %s's strength have wasted away due to an illness\n\r", ReportName::kVictim, false},
    {[](const ActionChanges& c) -> int64_t { return c.defense; },
     "     - `Bright cyan`%d`Bright blue` defense points were consumed by `bright black`%s\n\r", ReportName::kDemon, false},
    {[](const ActionChanges& c) -> int64_t { return c.charm; },
     "     - `Bright cyan`%d`Bright blue` charm were lost due to scarring\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.hit_points; },
     "     - `Bright cyan`%d`Bright blue` hit points were lost due to visions\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.max_hit_points; },
     "     - `Bright cyan`%d`Bright blue` maximum hit points were taken by disease\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.forest_fights; },
     "     - `Bright cyan`%d`Bright blue` forest fights were taken due to exhaustion\n\r", ReportName::kNone, false},
    {[](const ActionChanges& c) -> int64_t { return c.player_fights; },
     "     - `Bright cyan`%d`Bright blue` user fights were used warding off the demon\n\r", ReportName::kNone, false},
};

void Report(const char* demon_name, const char* victim_name, const ActionChanges& c) {
  g_clr_scr();
  g_send_file("VORN0012");
  od_printf("\n\r");
  od_set_cursor(1, 1);
  od_printf("\n\r`bright blue`\"The demon `bright black`%s `bright blue`has returned from cursing the damned.  \n\r", demon_name);
  od_printf("It tells of `bright cyan`%s's`bright blue` sorrow and misfortunes.\n\r", victim_name);
  od_printf("\n\rThe following was accomplished:\n\r\n\r");
  bool any = false;
  for (const ReportRow& row : kReportRows) {
    const int64_t change = row.change(c);
    if (change == 0) continue;
    const long long taken = -change;
    const char* name = row.name == ReportName::kVictim ? victim_name
                       : row.name == ReportName::kDemon ? demon_name
                                                        : nullptr;
    if (row.gold)
      od_printf(row.format, static_cast<long>(taken), name);
    else
      od_printf(row.format, static_cast<int>(taken), name);
    any = true;
  }
  if (!any) {
    od_printf("\n\r\n\r\n\r`Bright Blue`The demon was unable to harm that player...\n\r");
    od_printf("Demons can not always harm a player...  For example, a demon can not\n\r");
    od_printf("cause your enemy to lose gold if that player is broke.\n\r");
  }
  od_printf("\n\r`bright blue`\n\rInsure that `bright black`%s`bright blue` has not wronged you before summoning it again.  \n\r",
            demon_name);
  WaitKey();
}

// The fee leaves the caller (with his record, backlash and all, written
// first) and reaches the ledger, through the settlement helper.
void PayFee(const CurseFee& fee) {
  player.gems = Sat16(static_cast<int64_t>(player.gems) - fee.gems);
  PayMinerva(fee.gold, 0, fee.gold, fee.gems);
}

// The deed could not be delivered: nothing was paid and nothing happened.
void Undelivered(const char* victim_name) {
  od_printf("\n\r`bright blue`\"My demon could not reach `bright cyan`%s`bright blue`.  Keep your gold.\"\n\r", victim_name);
  WaitKey();
}

}  // namespace

const char* GetDemon() { return kFatesDemons[g_rand(25)]; }

void Curse() {
  g_clr_scr();
  od_printf("`bright blue`Minerva`dark green` leans forward so that she may speak softly...\n\r\n\r");
  od_printf("`bright blue`");
  od_printf("\"Sending demons to do ones will may bring dire consequences.  To summon a\n\r");
  od_printf("demon you will have to pay my fee and name the demon.  Many of the Demons\n\r");
  od_printf("of Old are known to be willing servants, but others still prefer to reek\n\r");
  od_printf("havoc upon the summoner.  If you do not know the name of a demon or you\n\r");
  od_printf("wish to let fate rule, we can let the demons decide who will do your deed.\n\r");
  od_printf("Those demons of old that are willing servants have been recorded in the\n\r");
  od_printf("symbolic language of the ancient gypsies.  This is to insure that only\n\r");
  od_printf("those wise in the ways of the gypsies may summon the trusted to do their\n\r");
  od_printf("will without consequences.  You may view this writing if you like, but I\n\r");
  od_printf("am forbidden to help you decipher the meaning.\"\n\r\n\r");

  char demon[11];
  if (!AskForDemon(demon)) return;
  if (!AskForVictim()) return;

  // Both fees are formed wide: a level squared passes 16 bits.
  const int64_t product = static_cast<int64_t>(player.level) * opponent.level;
  const int16_t fee_gems = Sat16(product);
  const int32_t fee_gold = Sat32(product * 1000);
  od_printf("\"My fee for cursing that warrior is `bright cyan`%d`bright blue` gems and `bright cyan`%ld`bright blue` gold.\n\r",
            fee_gems, static_cast<long>(fee_gold));
  od_printf("Do you wish to summon the demon (`bright cyan`Y`bright blue`/`bright cyan`n`bright blue`)?");
  const char answer = od_get_answer("YN\r");
  od_printf("\n\r");
  if (answer == 'N') return;
  if (player.gold < fee_gold || player.gems < fee_gems) {
    od_printf("\"`Bright blue`You do not have enough to pay my fee!  Come back when you do.\"\n\r");
    WaitKey();
    return;
  }
  DemonAction(player.name, demon, opponent.account, 0, 0, CurseFee{fee_gold, fee_gems});
}

void DemonAction(const char* summoner_name, const char* demon_name, int16_t target,
                 int16_t include_self, int16_t npc_victim, const CurseFee& fee) {
  const PlayerRecord victim = npc_victim == 1 ? player : opponent;
  char safe_summoner[sizeof player.name];
  MailSafeName(summoner_name, safe_summoner, sizeof safe_summoner);
  char line1[200];
  std::snprintf(line1, sizeof line1,
                "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=- `@Demon Attack!`0 -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2\n"
                "`0%s`2 paid `9Minerva`2 to unleash a demon upon you!\n",
                safe_summoner);

  const DemonRow* row = FindDemon(demon_name);
  if (row == nullptr) {
    PayFee(fee);  // she keeps it: the demon would not come
    Refuse(demon_name);
    return;
  }
  // A non-player character suffers the deed on its own record (unless it is
  // dead by now); a player gets it by host mail to his record, which carries
  // no gems and no change of the maximum hit points.
  const bool by_mail = victim.is_npc == 0;
  DemonDeed deed{};
  deed.gems_reach_victim = !by_mail;
  row->deed(victim, player, deed);
  const std::string line3 = std::string(deed.line3) + "\n\n";
  bool delivered;
  ActionChanges done = deed.changes;
  if (by_mail) {
    MailLetter letter;
    letter.line[0] = line1;
    letter.line[1] = deed.line2;
    letter.line[2] = line3;
    letter.changes = deed.changes;
    delivered = MailAction(letter, target);
    done = MailCarries(deed.changes);
  } else {
    ActionRecord action{};
    SetActionLine(action.line[0], line1);
    SetActionLine(action.line[1], deed.line2);
    SetActionLine(action.line[2], line3.c_str());
    action.changes = deed.changes;
    delivered = OpponentAction(action);
  }
  // A character found dead by now takes no harm, and the fee is paid all the
  // same; a deed that could not be written costs nothing.
  const bool found_dead = !delivered && !by_mail && opponent.dead == kHostYes;
  if (!delivered && !found_dead) {
    Undelivered(victim.name);
    return;
  }
  // The demons that turn on their summoner do so once the deed is done; the
  // fee and the backlash are written before anything is told.
  if (delivered) ApplyChanges(player, deed.summoner);
  PayFee(fee);

  char notice[120];
  std::snprintf(notice, sizeof notice, "`bright red`%s `dark red`has sent `bright black`%s `dark red` to `bright red`%s\n\r",
                summoner_name, demon_name, victim.name);
  char empty2[120] = {};
  char empty3[120] = {};
  Announce(notice, empty2, empty3, -5, include_self);

  Report(demon_name, victim.name, delivered ? done : ActionChanges{});
}
