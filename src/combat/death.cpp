// The death check: the fairy, Minerva's resurrection and the after-life when
// the caller's hit points are gone, the wear of temporary spells otherwise.
#include "combat/death.h"

#include "combat/ledger_pay.h"
#include "host/link_save.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/chat_action.h"
#include "world/settlement.h"

namespace {

bool WithGraphics() { return od_control.user_ansi || od_control.user_rip; }

// The death picture, and a key read straight from the kit.
void DeathPicture() {
  mswait(500);
  g_clr_scr();
  g_send_file("KWO_0006");
  od_get_key(true);
}

void Announce(const char* verb) { ChatAction(player.name, verb, -5, 0, 0); }

// Death takes the caller: he is marked dead, a tenth of the experience is
// lost and the gold on hand goes to the gypsy, all written before he is told.
void TakePouch() {
  ForfeitStake();  // a stake on an open game goes with the pouch
  player.dead = kHostYes;
  player.experience -= player.experience / 10;
  PayMinerva(player.gold, 0, player.gold, 0);
}

// Hit points back to the maximum, and at least 1.
void Restore() {
  player.hit_points = player.max_hit_points > 0 ? player.max_hit_points : int16_t{1};
  player.dead = 0;
}

[[noreturn]] void EndVisit() { od_exit(0, false); }

// The caller's record as the death left it, written before he is told: a
// hang-up at the pause that follows changes nothing.
void SaveCaller() { WritePlayerInfo(player, player.account, kPlayerFile); }

// After the pouch was taken (TakePouch wrote the record).
[[noreturn]] void AfterLife() {
  od_exit_reason("the caller was killed and Minerva did not raise him");
  od_printf("\n\r`Dark green`Press any key to enter the after life...\n\r");
  od_get_key(true);
  EndVisit();
}

void FairyRescue() {
  // She is gone from the link file before the restored record is written, and
  // both before the caller is told: a node stopped between the two leaves
  // him dead without her, never alive with her.
  yolm.fairy = 0;
  SaveLinkFile();
  Restore();
  SaveCaller();
  Announce("FAIRYALIVE");
  od_printf("`green`As your soul is departing your body, you hear a faint hum coming\n\r");
  od_printf("from your pocket.  The fairy is getting away!  As she lunges skyward\n\r");
  od_printf("you start to feel better.  You actually feel ALIVE again!  \n\r\n\rShe is truly a saint for showing you mercy.\n\r\n\r");
  Pause();
}

// Minerva's offer.  Returns only when she brought the caller back.
void MinervasOffer() {
  od_printf("`Dark Green`As your soul is departing your body, a being seems to call to you.  Realizing \n\r");
  od_printf("`Dark Green`that it is the Gypsy woman Minerva who has healed you so many times \n\r");
  od_printf("`Dark green`before, you listen intently.\n\r\n\r");
  od_printf("`Bright Blue`\"Warrior, do you wish me to revive your body?  It will cost you dearly, but I\n\r");
  od_printf("`Bright blue`would like even more of your gold than what is in this pouch!\"\n\r");
  od_printf(" `Dark green` - Minerva\n\r\n\r");
  od_printf("`Dark Green`Do you will Minerva to resurrect you (`Bright green`Y`Dark green`/`Bright green`n`dark green`)? \n\r");
  const char key = od_get_answer("YNG\r");
  ForfeitStake();  // every answer costs the pouch, and a stake on an open game with it
  if (key == 'N') {
    TakePouch();
    od_printf("`Bright Blue`Very well, I will just take what is in your pouch and let you die!\" `dark green` - Minerva\n\r");
    AfterLife();
  }
  player.resurrections_today = Sat16(int64_t{player.resurrections_today} + 1);
  const int32_t price = ResurrectionPrice();
  const int32_t pouch = player.gold > 0 ? player.gold : 0;
  if (key != 'G' && price <= player.bank) {
    Restore();
    PayMinerva(player.gold, price, Sat32(int64_t{price} + pouch), 0);
    od_printf("`Bright Blue`\"It is a very good thing that you are a rich warrior or you would be dead now.\n\r");
    od_printf("`Bright Blue`For my services, I have taken the gold from your pouch and more out of\n\r");
    od_printf("`Bright Blue` your bank.  You should feel lucky to escape death so easily\" `dark green` - Minerva\n\r\n\r");
  } else if (key == 'G' && player.gems >= 3) {
    const int16_t gems = g_rand(player.gems);
    player.gems = static_cast<int16_t>(player.gems - gems);
    Restore();
    PayMinerva(player.gold, 0, pouch, gems);
    od_printf("`Bright Blue`\"You are a brilliant warrior to know that I prefer gems over gold.\n\r");
    od_printf("`Bright Blue`For my services, I have taken the gold from your pouch and some of\n\r");
    od_printf("`Bright Blue`your gems.  You should feel lucky to escape death so cheaply\" `dark green` - Minerva\n\r\n\r");
  } else {
    TakePouch();
    od_printf("`Bright Blue`\"You do not have enough gold for me in your bank account!\n\r");
    od_printf("`Bright Blue`I will just take what is in your pouch and let you die!\" `dark green` - Minerva\n\r\n\r");
    AfterLife();
  }
  // Paid and revived on disk (PayMinerva) before any of it is shown.
  Announce("REVIVEUSER");
  od_printf("`Dark green`You awaken to the old woman chanting above your body.  As you notice her\n\r");
  od_printf("`Dark green`bulging pockets, you begin to realize that hiring protection may not be such a\n\r");
  od_printf("`Dark green`bad idea.\n\r\n\r");
  Pause();
}

[[noreturn]] void FinalDeath() {
  od_exit_reason("the caller was killed with no resurrection left today");
  DeathPicture();
  Announce("DEAD!USER");
  TakePouch();
  if (WithGraphics()) {
    void* window = od_window_create(5, 10, 75, 13, "You have been killed", 9, 11, 0, 0);
    od_set_attrib(3);
    od_set_cursor(11, 7);
    od_printf("`Bright red`There is no-one to save you this time.");
    od_set_attrib(3);
    od_set_cursor(12, 7);
    od_printf("`Dark green`Press any key to enter the afterlife...");
    od_get_key(true);
    if (window != nullptr) od_window_remove(window);
  } else {
    od_printf("`Bright Red`You have been killed!!!");
    od_printf("There is no-one to save you this time.");
    od_printf("`Dark green`Press any key to enter the afterlife...");
    od_get_key(true);
  }
  EndVisit();
}

// Temporary spells wear off two minutes after they were cast.
void WearSpells() {
  int16_t* fields[3] = {&player.defense, &player.strength, &player.hit_points};
  bool wore_off = false;
  for (int i = 0; i < 3; ++i) {
    int16_t& amount = spell[2 * i];
    int16_t& minutes = spell[2 * i + 1];
    if (amount == 0 && minutes == 0) continue;
    if (od_control.user_timelimit <= minutes - 2) {
      *fields[i] = Sat16(int64_t{*fields[i]} - amount);
      amount = 0;
      minutes = 0;
      wore_off = true;
    }
  }
  if (wore_off) PromptBox("One or more of your spells wore off.", "Press a key to continue", "ANY", 0);
}

bool in_death_check = false;

}  // namespace

int32_t ResurrectionPrice() {
  const int64_t price = int64_t{20} * player.max_hit_points * player.level;
  return price < 0 ? 0 : Sat32(price);
}

void Alive() {
  // A prompt inside the check waits in GetMenu, which runs the check again.
  if (in_death_check) return;
  in_death_check = true;
  const bool may_revive =
      max_resurrections == 255 || max_resurrections > player.resurrections_today;
  if (player.hit_points <= 0) {
    if (!may_revive) FinalDeath();
    DeathPicture();
    g_clr_scr();
    Announce("DEAD!USER");
    od_printf("`Bright Red`You have been killed!!!\n\r\n\r");
    if (yolm.fairy == 1)
      FairyRescue();
    else
      MinervasOffer();
    in_death_check = false;
    return;
  }
  WearSpells();
  in_death_check = false;
}
