// Minerva's assassins and her spying demon: the target is named or numbered,
// resolved into `opponent`, priced and paid for.
#include "places/gypsy_services.h"

#include "host/player_io.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/ask_opponent.h"
#include "places/place_screen.h"
#include "places/typed_amount.h"
#include "ui/info_screens.h"
#include "ui/screens.h"
#include "world/action_queue.h"
#include "world/chat_action.h"
#include "world/gypsy_ledger.h"

namespace {

// Assassination price: level x level x 10000 gold, held within 32 bits.
int32_t AssassinationPrice(const PlayerRecord& victim) {
  return Sat32(static_cast<int64_t>(victim.level) * victim.level * 10000);
}

// The character named is dead already: nothing to do, nothing to pay.
void AlreadyDead() {
  od_printf("\n\r`Bright Blue`\"`bright cyan`%s`Bright Blue` is dead already.  My assassins have nothing left to do.\"\n\r\n\r",
            opponent.name);
  WaitKey();
}

}  // namespace

void Assasinate() {
  g_clr_scr();
  od_printf("`bright blue`Minerva`dark green` grins broadly and her eyes seem to light up at your request.\n\r\n\r");
  od_printf("`bright blue`\"Name the assassins' victim, warrior.  We'll discuss my price after you have\n\r");
  od_printf("`bright blue`chosen the unlucky `magenta`Qelvaran`bright blue`.\"\n\r\n\r");
  char line[21];
  for (;;) {
    if (!AskForOpponent("`dark green`Tell her a `magenta`Qelvaran's`green` name, `bright green`L`dark green`)ist or "
                        "`bright green`N`dark green`)evermind : `bright green`",
                        line, 1, "Nevermind"))
      return;
    if (opponent.is_npc == 0) {
      od_printf("\n\r`Bright Blue`\"%s is not an appropriate target for my assassins. You must\n\r", line);
      od_printf("\n\r`Bright Blue`choose a native to the land of `magenta`Qelvara`bright blue`.\"\n\r\n\r");
      WaitKey();
      return;
    }
    const int32_t price = AssassinationPrice(opponent);
    od_printf("`Bright blue`\"My assasins require `bright cyan`%ld `bright blue` gold to assasinate `bright cyan`%s`bright blue`.\"\n\r",
              static_cast<long>(price), opponent.name);
    if (player.gold < price) {
      od_printf("`Bright blue`\"I can already tell that you need `bright cyan`%ld `bright blue` more gold.\n\r",
                static_cast<long>(static_cast<int64_t>(price) - player.gold));
      od_printf("`Bright blue`Come back when you are ready to pay me the required amount.  Or choose\n\r");
      od_printf("`Bright blue`another that will require fewer assasins.\"\n\r");
      WaitKey();
      continue;
    }
    od_printf("`dark green`Do you wish to assasinate `bright green`%s`green` ( `bright green`Y`green` / `bright green`n`green` )? :`bright green`",
              opponent.name);
    if (od_get_answer("YN\r") == 'N') continue;
    // The price is paid and written first, so a node that dies from here on
    // never leaves a character killed for free.  The deed is then done on the
    // record as stored now: another caller may have killed the character since
    // it was named, and then the price comes back.  The purse reaches her
    // ledger once the record is written (and no lock is held).
    player.gold -= price;
    SavePlayer();
    int32_t purse_gold = 0;
    int16_t purse_gems = 0;
    const bool killed = ChangeOpponentRecord([&](PlayerRecord& npc) {
      if (npc.dead == kHostYes) return false;
      npc.dead = kHostYes;
      npc.on_now = 0;
      purse_gold = npc.gold > 0 ? npc.gold : 0;
      purse_gems = npc.gems > 0 ? npc.gems : 0;
      npc.gold = 0;
      npc.gems = 0;
      npc.bank = 0;
      return true;
    });
    if (!killed) {
      player.gold += price;
      SavePlayer();
      if (opponent.dead == kHostYes) AlreadyDead();
      return;
    }
    UpdateGypsy(purse_gold, purse_gems, LedgerMode::kDeposit);
    ChatAction(opponent.name, "DEAD!USER", -5, 1, 0);
    return;
  }
}

void Spy() {
  g_clr_scr();
  od_printf("`bright blue`\"Ahh, you want to know about an enemy.  What name should I give my demon?\"\n\r");
  char line[21];
  for (;;) {
    if (!AskForOpponent("`dark green`Tell her a name, `bright green`#`dark green`), `bright green`L`dark green`)ist or "
                        "`bright green`N`dark green`)evermind : `bright green`",
                        line, 0, "Nevermind"))
      return;
    od_printf("`Bright blue`\"How much will you pay me for information on `bright cyan`%s`bright blue`?\"\n\r",
              opponent.name);
    od_printf("`dark green`You hand the old woman how many of your `bright green`%ld`dark green` gold pieces (0 Cancels)? : `bright green`",
              static_cast<long>(player.gold));
    char typed[21];
    ReadAmountLine(typed, 20);
    od_printf("\n\r");
    int32_t amount = TypedAmount32(typed);
    if (amount <= 0) continue;
    // Paid and written before she says a word of it.
    const int32_t held = player.gold;
    const bool short_of_it = held < amount;
    if (short_of_it) amount = held > 0 ? held : 0;
    player.gold -= amount;
    SavePlayer();
    if (short_of_it) {
      od_printf("`Bright blue`You only have `bright cyan`%ld`bright blue` gold pieces, but I will take them all.\n\r\n\r",
                static_cast<long>(held));
      WaitKey();
    }
    ViewInfo(opponent, amount, 0);
    return;
  }
}
