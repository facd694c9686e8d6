// Minerva's assassins and her spying demon: the target is named or numbered,
// resolved into `opponent`, priced and paid for.
#include "places/gypsy_services.h"

#include <strings.h>

#include "host/player_io.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/place_screen.h"
#include "places/typed_amount.h"
#include "ui/info_screens.h"
#include "ui/screens.h"
#include "world/chat_action.h"
#include "world/gypsy_ledger.h"
#include "world/telegram.h"

namespace {

constexpr uint8_t kHostYes = 5;

// Assassination price: level x level x 10000 gold, held within 32 bits.
int32_t AssassinationPrice(const PlayerRecord& victim) {
  return Sat32(static_cast<int64_t>(victim.level) * victim.level * 10000);
}

}  // namespace

bool AskForCharacter(const char* prompt, char* line, int list_which, const char* quit_word) {
  for (;;) {
    od_printf("%s", prompt);
    od_input_str(line, 20, 32, 127);
    if (strcasecmp(line, "List") == 0 || strcasecmp(line, "L") == 0) {
      ShowPlayersList(list_which);
      continue;
    }
    const char quit_letter[2] = {quit_word[0], '\0'};
    return !(line[0] == '\0' || strcasecmp(line, quit_word) == 0 || strcasecmp(line, quit_letter) == 0);
  }
}

void Assasinate() {
  g_clr_scr();
  od_printf("`bright blue`Minerva`dark green` grins broadly and her eyes seem to light up at your request.\n\r\n\r");
  od_printf("`bright blue`\"Name the assassins' victim, warrior.  We'll discuss my price after you have\n\r");
  od_printf("`bright blue`chosen the unlucky `magenta`Qelvaran`bright blue`.\"\n\r\n\r");
  char line[21];
  for (;;) {
    if (!AskForCharacter("`dark green`Tell her a `magenta`Qelvaran's`green` name, `bright green`L`dark green`)ist or "
                         "`bright green`N`dark green`)evermind : `bright green`",
                         line, 1, "Nevermind"))
      return;
    if (CheckInput(line, 0, 0) != 0) {
      od_printf("\n\r");
      continue;
    }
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
    player.gold -= price;
    opponent.dead = kHostYes;
    opponent.on_now = 0;
    UpdateGypsy(opponent.gold > 0 ? opponent.gold : 0, opponent.gems > 0 ? opponent.gems : 0, 0, 0);
    opponent.gold = 0;
    opponent.gems = 0;
    opponent.bank = 0;
    WritePlayerInfo(opponent, opponent.account, kNpcFile);
    ChatAction(opponent.name, "DEAD!USER", -5, 1, 0);
    return;
  }
}

void Spy() {
  g_clr_scr();
  od_printf("`bright blue`\"Ahh, you want to know about an enemy.  What name should I give my demon?\"\n\r");
  char line[21];
  for (;;) {
    if (!AskForCharacter("`dark green`Tell her a name, `bright green`#`dark green`), `bright green`L`dark green`)ist or "
                         "`bright green`N`dark green`)evermind : `bright green`",
                         line, 0, "Nevermind"))
      return;
    if (CheckInput(line, 0, 0) != 0) {
      od_printf("\n\r");
      continue;
    }
    od_printf("`Bright blue`\"How much will you pay me for information on `bright cyan`%s`bright blue`?\"\n\r",
              opponent.name);
    od_printf("`dark green`You hand the old woman how many of your `bright green`%ld`dark green` gold pieces (0 Cancels)? : `bright green`",
              static_cast<long>(player.gold));
    char typed[21];
    ReadAmountLine(typed, 20);
    od_printf("\n\r");
    int32_t amount = TypedAmount32(typed);
    if (amount <= 0) continue;
    if (player.gold < amount) {
      od_printf("`Bright blue`You only have `bright cyan`%ld`bright blue` gold pieces, but I will take them all.\n\r\n\r",
                static_cast<long>(player.gold));
      WaitKey();
      amount = player.gold > 0 ? player.gold : 0;
    }
    player.gold -= amount;
    ViewInfo(opponent, amount, 0);
    return;
  }
}
