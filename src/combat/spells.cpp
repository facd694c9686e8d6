// Spells from reagents: the reagent screen, the formula check that uses the
// reagents up, the spell table and the temporary bonuses spells leave.
#include "combat/spells.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "combat/death.h"
#include "combat/fight.h"
#include "combat/fight_state.h"
#include "combat/monster.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/action_queue.h"

namespace {

struct Reagent {
  int16_t item;
  const char* name;
};

// Letters A to P.
const Reagent kReagents[16] = {
    {-17, "Belladona Sprig"}, {-18, "Dragon Claw"},     {-19, "Eye of Newt"},
    {-20, "Fairy Wing"},      {-21, "Bulb of Garlic"},  {-22, "Incense Stick"},
    {-23, "Night Mushroom"},  {-24, "Quartz Dust"},     {-25, "Wolfsbane Sprig"},
    {-27, "Nightshade"},      {-28, "Boktok Root"},     {-29, "Spider Silk"},
    {-30, "Toad Stools"},     {-31, "Flower of Shryad"}, {-32, "Krutak Tree Sap"},
    {-13, "Snake Scales"}};

enum class Effect { Heal, Attack, Defense, Strength, DefenseAndStrength };

struct Spell {
  const char* formula;
  int16_t level;
  const char* name;
  Effect effect;
  int16_t a, b;  // Heal: max / a.  Attack: g_rand(hp / a) + hp / b.  Bonus: field / a.
};

const Spell kSpells[] = {
    {"ED", 1, "Light Healing", Effect::Heal, 4, 0},
    {"CAH", 2, "Fireball", Effect::Attack, 4, 6},
    {"IIF", 3, "Summon Wind", Effect::Attack, 4, 5},
    {"BGG", 4, "Burning Hands", Effect::Attack, 3, 5},
    {"FGGI", 5, "Plane Shift", Effect::Defense, 4, 0},
    {"DDHJ", 6, "Invisibility", Effect::Defense, 3, 0},
    {"ICBB", 7, "Increase Strength", Effect::Strength, 3, 0},
    {"DGEE", 8, "Cure Serious Wounds", Effect::Heal, 2, 0},
    {"KAADI", 9, "Lightning Bolt", Effect::Attack, 2, 4},
    {"BBPPL", 10, "Fire Shield", Effect::DefenseAndStrength, 3, 0},
    {"JIAAPD", 11, "Touch of Death", Effect::Attack, 2, 2},
    {"NJO", 12, "Confusion", Effect::Defense, 2, 0},
};

// Uses left of a reagent: those of the first slot that holds it.
int16_t UsesOf(int16_t item) {
  const int16_t slot = CheckInventoryItem(item);
  return slot < 0 ? 0 : player.item_counts[slot];
}

// Heals toward the maximum; never lowers hit points already above it.
void Heal(int16_t divisor) {
  const int64_t raised = int64_t{player.hit_points} + player.max_hit_points / divisor;
  const int64_t capped = raised > player.max_hit_points ? player.max_hit_points : raised;
  if (capped > player.hit_points) player.hit_points = Sat16(capped);
}

// Takes the bonuses in force off `r` (the fields a spell pair adds to, in
// pair order): how the caller's record is written.
void WithoutSpellBonuses(PlayerRecord& r) {
  int16_t* fields[3] = {&r.defense, &r.strength, &r.hit_points};
  for (int pair = 0; pair < 3; ++pair) *fields[pair] = Sat16(int64_t{*fields[pair]} - spell[2 * pair]);
}

// A temporary bonus on pair `pair` (0 defence, 1 strength): what was
// actually added is remembered, so the exit takes exactly that off, and no
// write of the caller's record carries it.
void AddTemporary(int pair, int16_t& field, int16_t divisor) {
  SetStoredCallerView(WithoutSpellBonuses);
  const int16_t before = field;
  field = Sat16(int64_t{field} + field / divisor);
  spell[2 * pair] = Sat16(int64_t{spell[2 * pair]} + (field - before));
  spell[2 * pair + 1] = Sat16(od_control.user_timelimit);
}

void Hurt(int16_t& hit_points, int16_t a, int16_t b) {
  const int16_t hp = hit_points > 0 ? hit_points : int16_t{0};
  const int32_t loss = g_rand(static_cast<int16_t>(hp / a)) + hp / b;
  hit_points = Sat16(int64_t{hit_points} - loss);
}

void Apply(const Spell& s) {
  switch (s.effect) {
    case Effect::Heal:
      Heal(s.a);
      break;
    case Effect::Attack:
      // Only inside a fight, and only on its enemy.
      if (fight_kind == KIND_MONSTER)
        Hurt(monster.hit_points, s.a, s.b);
      else if (fight_kind != NO_FIGHT)
        Hurt(opponent.hit_points, s.a, s.b);
      break;
    case Effect::Defense:
      AddTemporary(0, player.defense, s.a);
      break;
    case Effect::Strength:
      AddTemporary(1, player.strength, s.a);
      break;
    case Effect::DefenseAndStrength:
      AddTemporary(0, player.defense, s.a);
      AddTemporary(1, player.strength, s.a);
      break;
  }
}

// The reagents used and the spell's work on the caller are written before
// he is told (temporary bonuses stay off the disk).  The reagents are the
// price: they leave the pack on disk before the spell's effect reaches the
// record.
void SaveCaster() { WritePlayerInfo(player, player.account, kPlayerFile, WriteOrder::kSideFirst); }

void ListReagents() {
  for (int i = 0; i < 16; ++i) {
    const bool left = i % 2 == 0;
    if (od_control.user_ansi) od_set_cursor(3 + 2 * (i / 2), left ? 4 : 53);
    const char letter = static_cast<char>('A' + i);
    if (left)
      od_printf("`bright white`%c `cyan`%-15.15s (%2d)", letter, kReagents[i].name,
                UsesOf(kReagents[i].item));
    else
      od_printf("`bright white`%c `cyan`%-15.15s (%2d)\n\r", letter, kReagents[i].name,
                UsesOf(kReagents[i].item));
    if (left && !od_control.user_ansi) od_printf("  ");
  }
  if (od_control.user_ansi)
    od_set_cursor(20, 1);
  else
    od_printf("\n\r\n\r");
}

}  // namespace

void RemoveSpellBonuses() {
  WithoutSpellBonuses(player);
  for (int pair = 0; pair < 3; ++pair) {
    spell[2 * pair] = 0;
    spell[2 * pair + 1] = 0;
  }
}

int16_t ReagentItem(char letter) {
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'P') return 0;
  return kReagents[c - 'A'].item;
}

const char* ReagentName(char letter) {
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'P') return nullptr;
  return kReagents[c - 'A'].name;
}

int16_t CheckReagents(const char* formula) {
  // Every letter needs a use of its own: a letter named twice needs two,
  // taken from the first slot of that reagent that still has one left.
  int16_t needed[INVENTORY_SLOTS] = {};
  for (const char* p = formula; *p != '\0'; ++p) {
    const int16_t item = ReagentItem(*p);
    int slot = -1;
    for (int s = 0; item != 0 && s < INVENTORY_SLOTS && slot < 0; ++s)
      if (player.item_ids[s] == item && needed[s] < player.item_counts[s]) slot = s;
    if (slot < 0) {
      PromptBox("You do not have one of the needed reagents!", "Press a key to continue", "ANY", 0);
      return 0;
    }
    ++needed[slot];
  }
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
    if (needed[slot] == 0) continue;
    player.item_counts[slot] = static_cast<int16_t>(player.item_counts[slot] - needed[slot]);
    if (player.item_counts[slot] < 1) RemoveInventorySlot(static_cast<int16_t>(slot));
  }
  return 1;
}

void CastSpell() {
  ProcessIGMAction();
  Alive();
  g_clr_scr();
  g_send_file("KWO_0007");
  ListReagents();
  od_printf("`cyan`To cast a spell, enter the letters of the reagents to be used\r\n");
  od_printf("`cyan`in the spell (`bright cyan`<Enter>`cyan` Cancels): `bright cyan`");
  char formula[11] = {};
  od_input_str(formula, 10, 32, 127);
  if (formula[0] == '\0') return;
  if (CheckReagents(formula) != 1) return;
  for (const Spell& s : kSpells) {
    if (strcasecmp(s.formula, formula) == 0 && player.level >= s.level) {
      Apply(s);
      SaveCaster();
      char text[80];
      std::snprintf(text, sizeof text, "the `bright cyan`%s`cyan` spell!", s.name);
      PromptBox("You mix the reagents together and succesfully cast", text, "ANY", 0);
      return;
    }
  }
  const int16_t hp = player.hit_points > 0 ? player.hit_points : int16_t{0};
  player.hit_points = static_cast<int16_t>(player.hit_points - g_rand(static_cast<int16_t>(hp / 2)));
  SaveCaster();
  PromptBox("The spell failed!  You may not have a high enough",
            "level, or the formula was bad.  See the enchantress.", "ANY", 0);
}
