// Services a companion performs on another character: the victim prompt, the
// action's three lines and changes, and its delivery (a host player by his
// mail, a non-player character directly); the caller pays once it arrived.
#include "places/room_services.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/player_io.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/ask_opponent.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/action_record.h"

namespace {

constexpr const char* kBanner =
    "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-= `@Qelvara Action!`0 =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2\n";

enum class Service { Rob, Attack, Lay };

// Asks for the victim until one is found (true) or the caller gives up.
bool AskVictim() {
  char line[21] = {};
  return AskForOpponent(
      "`dark green`Tell her a name, `bright green`#`dark green`), `bright green`L`dark green`)ist or `bright green`N`dark green`)evermind : `bright green`",
      line, 0, "Nevermind");
}

// The victim's sex words: `female` for a female victim, else `male`.
const char* ForVictim(const char* male, const char* female) { return opponent.sex == 0 ? male : female; }

std::string Format(const char* format, const char* a = "", const char* b = "") {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The three lines whole, as the mail gives them; the changes.
void BuildLetter(Service service, int32_t amount, MailLetter& letter) {
  letter = MailLetter{};
  char caller[sizeof player.name];
  MailSafeName(player.name, caller, sizeof caller);
  const bool named = service != Service::Rob && g_rand(4) == 1;  // one time in five
  switch (service) {
    case Service::Rob:
      letter.line[0] = kBanner + Format("`2A %s from  Vorna's Boardinghouse visited you!\n",
                                        ForVictim("beautiful woman", "handsome man"));
      letter.line[1] = Format("`2Unfortunately %s succeeded in distracting you long enough for %s partner\n",
                              ForVictim("she", "he"), ForVictim("her", "his"));
      letter.line[2] = "`2to rob you blind.  You may find revenge at Vorna's.\n";
      letter.changes.gold = -(amount / 3);
      break;
    case Service::Attack:
      letter.line[0] = kBanner + (named ? Format("`0%s`2 paid a %s from Vorna's Boardinghouse to visit you!\n",
                                                 caller, ForVictim("lady", "stud"))
                                        : Format("`2A %s from Vorna's Boardinghouse has come to visit you!\n",
                                                 ForVictim("lady", "stud")));
      letter.line[1] = "`2After a night of the most amazing (and roughest) sex you have\n";
      letter.line[2] = "`2ever experienced, you are in need of a rest.\n";
      letter.changes.lays = 1;
      // Never wraps into a gain, however large the offer.
      letter.changes.forest_fights = Sat16(1 - int64_t{amount / 10000});
      break;
    case Service::Lay:
      letter.line[0] = kBanner + (named ? Format("`0%s`2 paid an employee of Vorna's to visit you!\n", caller)
                                        : std::string("`2An employee of Vorna's has come to visit you!\n"));
      letter.line[1] = Format("`2You are thoroughly exhausted after a night of amazing sex.  %s was more\n",
                              ForVictim("She", "He"));
      letter.line[2] = Format("`2than you ever expected a lover could be.  You definetly need to visit \n"
                              "`2Vorna's to see if there are any more of these %s.\n",
                              ForVictim("women", "men"));
      letter.changes.lays = 1;
      break;
  }
}

// A host player through his mail, a non-player character directly (its lines
// are shown nowhere).  True when the action was handed over.
bool Deliver(const MailLetter& letter) {
  if (opponent.is_npc == 1) {
    ActionRecord action{};
    for (int l = 0; l < 3; ++l) SetActionLine(action.line[l], letter.line[l].c_str());
    action.changes = letter.changes;
    return OpponentAction(action);
  }
  return MailAction(letter, opponent.account);
}

void Perform(Service service, int32_t amount) {
  if (!AskVictim()) return;
  if (amount > player.gold) {  // checked again as it is paid
    OfferAboveGold();
    return;
  }
  MailLetter letter;
  BuildLetter(service, amount, letter);
  if (Deliver(letter)) {
    player.gold -= amount;  // amount <= gold
    WritePlayerInfo(player, player.account, kPlayerFile);
  }
}

}  // namespace

void OfferAboveGold() {
  od_printf("`bright magenta`\"What are you trying to pull?  You only have `magenta`%ld`bright magenta` gold!\"  \n\r",
            static_cast<long>(player.gold));
  Pause();
}

void TakeGold(int32_t amount) {
  g_clr_scr();
  od_printf("\n\r`bright magenta`\"I'd do this for free, but I could get caught and your offer will keep me\n\r");
  od_printf("quiet.  Who should I rob?\"\n\r");
  Perform(Service::Rob, amount);
}

void AttackSomeone(int32_t amount) {
  g_clr_scr();
  od_printf("\n\r`bright magenta`\"Ahh, you want me to hurt your enemy.  Who should I make suffer?\"\n\r");
  Perform(Service::Attack, amount);
}

void LaySomeone(int32_t amount) {
  g_clr_scr();
  od_printf("\n\r`bright magenta`\"So you want me to be a present for a friend.  Who should I pamper?\"\n\r");
  Perform(Service::Lay, amount);
}
