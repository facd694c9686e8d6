// The work of the special chat verbs: fights, healing, bribes, robberies,
// sleep and the gypsy's ledger, each filling the call's lines and changes.
#include "world/chat_verb_handlers.h"

#include <cstring>

#include "host/player_io.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "world/action_queue.h"
#include "world/announce.h"
#include "world/chat_call.h"
#include "world/gypsy_ledger.h"
#include "world/healing.h"
#include "world/text_format.h"

namespace {

// The sum is widened to long before adding so it cannot wrap, then Sat16 brings it back; hit
// points and charm both go through here.
int16_t AddHitPoints(int16_t hp, long points) { return Sat16(static_cast<long>(hp) + points); }

// A random number from 0 to n, for ranges that may pass 16 bits.
int32_t Draw(long n) {
  // An empty or negative range gives a plain 0 without calling l_rand, and a range above INT32_MAX
  // is clamped before the draw.
  if (n <= 0) return 0;
  return l_rand(n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
}

// Waits up to a second; false when an action arrived or a key was pressed.
bool RestOneSecond() {
  // Ten waits of od_wait_input(100) make up the second, with the action queue checked before each,
  // so an arriving action ends the rest within one slice.
  for (int slice = 0; slice < 10; ++slice) {
    if (ActionQueueWaiting()) return false;
    if (od_wait_input(100)) {
      // The pressed key is read here so it is used up and does not reach the next prompt.
      od_get_key(false);
      return false;
    }
  }
  // The queue is checked once more so an action that arrived during the last slice still counts as
  // a wake.
  return !ActionQueueWaiting();
}

}  // namespace

bool VerbAttack(VerbCall& call) {
  long strength, defense;
  // A caller attacks with his own strength against the other party's defense; a computer attack
  // uses the computer character's strength (or the copy in call.other) against the caller's
  // defense, and the victim's name follows the same split.
  if (!call.npc_driven) {
    strength = player.strength;
    defense = call.other.defense;
    call.victim = opp_name;
  } else {
    strength = call.npc_actor ? npc.strength : call.other.strength;
    defense = player.defense;
    call.victim = player.name;
  }
  // r + trunc(S x 0.8) - D with r from 0 to trunc(S x 0.4); integer division
  // truncates toward zero as the cut does.
  long damage = Draw(strength * 2 / 5) + strength * 4 / 5 - defense;
  if (damage <= 0) {
    if (!call.npc_driven) od_printf("`Dark Green`You missed `Bright green`%s!\n\r", call.victim);
    // A miss sends no action, but the chat line below is still filled, so the others still see the
    // attack.
    call.no_action = true;
  } else {
    // A power move doubles the damage and uses two action lines; because act1 is now filled,
    // ChatAction does not write the row's own action text over it.
    if (g_rand(8) == 1) {
      if (!call.npc_driven) od_printf("`Bright White`POWER MOVE ***`dark green`\n\r");
      damage *= 2;
      FillFormat(act1, 120, "`Bright red`%s `red`did a `bright white`Power Move", {call.actor});
      FillFormat(act2, 120, "`red` on you for `Bright green`%d `red`damage! \n\r", {damage});
    } else {
      FillFormat(act1, 120, "`Bright red`%s `red`has attacked you for `Bright green`%d `red`damage! \n\r",
                 {call.actor, damage});
    }
    if (!call.npc_driven)
      od_printf("`Dark Green`You hit `Bright green`%s`dark green` for `bright green`%ld`dark green` "
                "damage!\n\r",
                call.victim, damage);
    // The damage reaches the target only as the action's negative hit-point change, passed through
    // Sat16.
    call.changes.hit_points = Sat16(-damage);
  }
  FillFormat(line1, 120, "`Bright Green`%s `Dark Green`attacked `bright green`%s`dark green`.\n\r",
             {call.actor, call.victim});
  return true;
}

bool VerbHeal(VerbCall& call) {
  if (!call.npc_driven) {
    // The caller pays for the other party's missing hit points, priced at the other's level from
    // the caller's own gold and bank.
    const HealBill bill = PriceHealing(call.other.max_hit_points - call.other.hit_points,
                                       call.other.level, player.gold, player.bank);
    FillFormat(line1, 120,
               "`Bright white`%s `cyan`healed `bright white`%s`cyan` of `bright cyan`%d`cyan` points "
               "of damage! \n\r",
               {call.actor, call.other.name, static_cast<long>(bill.points)});
    FillFormat(act1, 120,
               "`Bright white`%s `cyan`healed you of `bright cyan`%d`cyan` points of damage! \n\r",
               {call.actor, static_cast<long>(bill.points)});
    call.changes.hit_points = Sat16(bill.points);
    // Nothing is taken here: ChatAction charges the payer only after at least one node's queue
    // took the healing action.
    call.payer = &player;
    call.charge_gold = bill.from_gold;
    call.charge_bank = bill.from_bank;
    return true;
  }
  // A computer character heals itself at once and pays from its own gold and bank; no_action
  // leaves only the chat line to send.
  const HealBill bill = PriceHealing(npc.max_hit_points - npc.hit_points, npc.level, npc.gold, npc.bank);
  npc.hit_points = AddHitPoints(npc.hit_points, bill.points);
  npc.gold -= bill.from_gold;
  npc.bank -= bill.from_bank;
  FillFormat(line1, 120,
             "`Bright white`%s `cyan`healed %sself of `bright cyan`%d`cyan` points of damage! \n\r",
             {npc.name, npc.sex == 0 ? "him" : "her", static_cast<long>(bill.points)});
  call.no_action = true;
  return true;
}

bool VerbBribe(VerbCall& call) {
  PlayerRecord& payer = call.npc_actor ? npc : player;
  // One twelfth of the payer's gold bounds the bribe: 1200 gold draws from 0 to 100, and under 12
  // gold the integer division gives 0. The same amount is sent as the gold change and charged to
  // the payer.
  const int32_t amount = Draw(payer.gold / 12);
  call.number = amount;
  call.changes.gold = amount;
  call.payer = &payer;
  call.charge_gold = amount;
  return true;
}

bool VerbKestrane(VerbCall& call) {
  // The level test guards the division; with 100 maximum hit points at level 5 the draw is divided
  // by 10 and must exceed the current charm for one point to be added to the caller's own record.
  if (player.level > 0 && g_rand(player.max_hit_points) / (2 * player.level) > player.charm) {
    player.charm = AddHitPoints(player.charm, 1);
    if (!call.npc_driven)
      od_printf("`Bright Yellow`You are getting almost as good looking as the author.\n\r");
  }
  return true;
}

bool VerbCarrot(VerbCall& call) {
  // The random loss is negated and carried in the action's changes.
  call.changes.hit_points = Sat16(-g_rand(5));
  return true;
}

bool VerbCatchGnome(VerbCall& call) {
  if (!call.npc_driven) od_printf("`Bright Green`Good job!`dark green`  You caught a gnome!\n\r");
  // The lower the caller's hit points against half his maximum, the likelier the draw passes them;
  // the one point gained is written straight into his own record, not sent.
  if (g_rand(static_cast<int16_t>(player.max_hit_points / 2)) > player.hit_points) {
    if (!call.npc_driven)
      od_printf("`dark green`Since you were in such bad shape, the gnome gave you something!\n\r");
    player.hit_points = AddHitPoints(player.hit_points, 1);
  }
  return true;
}

bool VerbFoodFight(VerbCall& call) {
  if (!call.npc_driven) od_printf("`Bright Red`You are going to get it now!\n\r");
  return true;
}

bool VerbGypsyStats(VerbCall&) {
  int32_t gold;
  int16_t gems;
  // The ledger's totals only fill the chat line; no change is set.
  ReadGypsyLedger(&gold, &gems);
  FillFormat(line1, 120,
             "`bright blue`\"I have `blue`%ld `bright blue` gold and `blue`%d`bright blue` gems, if "
             "you must know!\"\n\r",
             {static_cast<long>(gold), static_cast<long>(gems)});
  return true;
}

bool VerbHook(VerbCall& call) {
  // A draw of 0 is a miss, which fills only the chat line and sets no change.
  const long damage = Draw(static_cast<long>(player.level) + 1);
  if (damage == 0) {
    FillFormat(line1, 120,
               "`Bright Green`%s `Dark Green` tried to strike you with a big fist, but missed.\n\r",
               {call.actor});
    if (!call.npc_driven)
      od_printf("`Dark green`You missed `bright green`%s`dark green`.\n\r", call.other.name);
    return true;
  }
  FillFormat(act1, 120,
             "`Bright Green`%s `Dark Green` has struck you with a solid right hook for `Bright "
             "green`%d `dark green` damage!\n\r",
             {call.actor, damage});
  call.changes.hit_points = Sat16(-damage);
  if (!call.npc_driven)
    od_printf("`Dark green`Your right handed hook did `bright green`%d`dark green` damage to "
              "`bright green`%s`dark green`.\n\r",
              static_cast<int>(damage), call.other.name);
  return true;
}

bool VerbRob(VerbCall& call) {
  // A theft needs at least one gold on the other party and a draw of 2 or more from g_rand(3);
  // otherwise only the attempt line is filled.
  if (call.other.gold >= 1 && g_rand(3) >= 2) {
    // The amount is drawn from the other party's gold as copied on entry and sent as a negative
    // gold change.
    const int32_t amount = Draw(call.other.gold);
    FillFormat(act1, 120, "`cyan`%s`blue` stole `cyan`%ld`blue` gold from you.\n\r",
               {call.actor, static_cast<long>(amount)});
    call.changes.gold = -amount;
    FillFormat(line1, 120, "`cyan`%s`blue` stole gold from `cyan`%s.\n\r", {call.actor, call.other.name});
  } else {
    FillFormat(line1, 120, "`cyan`%s`blue` attempted to steal gold from `cyan`%s`blue`.\n\r",
               {call.actor, call.other.name});
  }
  return true;
}

bool VerbRobGypsy(VerbCall& call) {
  // Success compares a draw up to level squared plus hit points with a draw up to hit points
  // alone, so higher levels rob more easily: at level 10 with 50 hit points the ranges are 150
  // against 50.
  const long reach = static_cast<long>(player.level) * player.level + player.hit_points;
  if (Draw(reach) > Draw(player.hit_points)) {
    FillFormat(line1, 120, "`Bright Green`%s `Dark Green` successfully robbed the old gypsy.\n\r",
               {call.actor});
    // Both sides are on disk before the caller is told what he took.
    GypsyLoot loot;
    const Robber robber = call.npc_driven ? Robber::kNpc : Robber::kCaller;
    // Only a caller writes his record and sees the loot, and only after the ledger update
    // succeeded; a computer robber gets neither here.
    if (UpdateGypsy(0, 0, LedgerMode::kRob, robber, &loot) && robber == Robber::kCaller) {
      WritePlayerInfo(player, player.account, kPlayerFile);
      ShowGypsyLoot(loot);
    }
    return true;
  }
  FillFormat(line1, 120, "`Bright Green`%s `Dark Green` was caught trying to rob Minerva!\n\r",
             {call.actor});
  // A caught robber loses up to his maximum hit points to the bolt, taken from the caller's or the
  // computer character's record directly rather than through an action.
  const int16_t bolt = g_rand(player.max_hit_points);
  if (!call.npc_driven) {
    od_printf("`bright blue`Minerva`dark green` caught you stealing from her, and cast a lightning "
              "bolt for `bright green`%d`dark green` damage.\n\r",
              bolt);
    player.hit_points = AddHitPoints(player.hit_points, -bolt);
  } else {
    npc.hit_points = AddHitPoints(npc.hit_points, -bolt);
  }
  return true;
}

bool VerbSleep(VerbCall& call) {
  const long hp = player.hit_points;
  // Rest grows less likely as hit points rise: at 50 of 100 the draw must pass 60. A false return
  // makes ChatAction stop, so nothing more is sent.
  if (g_rand(player.max_hit_points) <= hp + hp / 5) {
    if (!call.npc_driven) od_printf("`Dark Green`You could not find a place to rest. \n\r");
    return false;
  }
  FillFormat(line1, 120, "`Bright Green`%s `Dark Green`is sleeping in the Kordrum!\n\r", {call.actor});
  // The sleeping line is announced here, before the wait, so the others see it while this caller
  // rests.
  Announce(line1, line2, line3, call.chat_target, call.npc_driven);
  std::memset(line1, 0, 120);
  if (call.npc_driven) {
    // A computer character sleeps at once, regaining a draw up to its missing hit points, and
    // returns false so nothing further is sent.
    const long missing = static_cast<long>(npc.max_hit_points) - npc.hit_points;
    npc.hit_points = AddHitPoints(npc.hit_points, Draw(missing));
    return false;
  }
  // The length in seconds is a draw up to the missing hit points; one second is always waited, and
  // each further uninterrupted second prints a z.
  const long length = Draw(static_cast<long>(player.max_hit_points) - player.hit_points);
  od_printf("`bright green`Z");
  bool woken = !RestOneSecond();
  long slept = 1;
  while (!woken && slept < length) {
    od_printf("`Bright green`z");
    woken = !RestOneSecond();
    ++slept;
  }
  od_printf("\n\r");
  // Each second slept gives one hit point, at least one and at most what is missing: at 60 of 100
  // with a length of 5 and no wake the caller ends at 65.
  long gain = slept < 1 ? 1 : slept;
  const long room = static_cast<long>(player.max_hit_points) - player.hit_points;
  if (gain > room) gain = room > 0 ? room : 0;
  player.hit_points = AddHitPoints(player.hit_points, gain);
  // A length of 0 counts as woken, so a caller who drew no rest gets the awakened message even
  // without a key or an action.
  if (woken || length == 0) {
    od_printf("`Dark Green`You were rudely awakened.  (`bright green`%d `dark green` of `Bright "
              "green`%d`dark green` hit points)\n\r",
              player.hit_points, player.max_hit_points);
    FillFormat(line1, 120, "`Bright Green`%s `Dark Green`has been wakened!\n\r", {call.actor});
  } else {
    od_printf("`Dark Green`You feel well rested, and alert. (`bright green`%d `dark green` of "
              "`Bright green`%d`dark green` hit points)\n\r",
              player.hit_points, player.max_hit_points);
    FillFormat(line1, 120, "`Bright Green`%s `Dark Green`is now well rested!\n\r", {call.actor});
  }
  return true;
}

bool VerbSteal(VerbCall& call) {
  // As with gold, a gem theft needs a gem on the other party and a draw of 2 or more; the action
  // takes one gem through the changes.
  if (call.other.gems >= 1 && g_rand(3) >= 2) {
    FillFormat(act1, 120, "`white`%s`cyan` stole a gem from you, maybe you should get it back?\n\r",
               {call.actor});
    call.changes.gems = -1;
    FillFormat(line1, 120, "`white`%s`cyan` stole a gem from `white`%s`cyan`.\n\r",
               {call.actor, call.other.name});
  } else {
    FillFormat(line1, 120, "`white`%s`cyan` attempted to steal a gem from `white`%s`cyan`.\n\r",
               {call.actor, call.other.name});
  }
  return true;
}

bool VerbZonk(VerbCall&) {
  // The knock's cost is drawn as it always was, but a knock on the head
  // costs no hit points: the verb sends no action.
  g_rand(3);
  return true;
}
