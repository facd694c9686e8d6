// The fight loop: strikes, the turn menu, running away, victory and fall,
// the enemy's description, and the mark of an opponent loaded from a file.
#include "combat/fight.h"

#include <cstdio>
#include <cstring>

#include "combat/death.h"
#include "combat/fight_state.h"
#include "combat/monster.h"
#include "combat/spells.h"
#include "host/player_io.h"
#include "host/saturate.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"
#include "ui/info_screens.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

// StrikeDamage uses these two factors: a blow is g_rand of 0.4 × strength plus 0.8 × strength,
// less the target's defence, each product truncated. For strength 50 against defence 30 that is
// g_rand(20) + 40 − 30.
constexpr double kRandomFactor = 0.4;
constexpr double kFixedFactor = 0.8;

// Where a loaded opponent goes back after a victory; valid while `loaded`.
struct OpponentSlot {
  // A slot that is not loaded marks `opponent` as made up, so Victory writes no opponent record;
  // `account` and `selector` are used only when it is loaded.
  bool loaded = false;
  int16_t account = -1;
  int16_t selector = 0;
};
// There is one slot for the single `opponent` record. LoadOpponent sets it, and ForgetOpponentSlot
// resets it, including at the end of every AttackOpponent.
OpponentSlot slot;

// With ANSI or RIP the description opens in a window; otherwise it is printed as plain text over a
// saved screen.
bool WithGraphics() { return od_control.user_ansi || od_control.user_rip; }

// The enemy's fields, whichever record it is.
struct Enemy {
  const char* name;
  const char* weapon;
  int16_t* hit_points;
  int16_t strength;
  int16_t defense;
};

// Every kind except KIND_MONSTER, including KIND_OTHER_BOARD, reads the opponent record.
Enemy EnemyOf(int16_t kind) {
  if (kind == KIND_MONSTER)
    return {monster.name, monster.weapon_name, &monster.hit_points, monster.strength,
            monster.defense};
  return {opponent.name, opponent.weapon_name, &opponent.hit_points, opponent.strength,
          opponent.defense};
}

// On the escape path another damage line follows at once, so the power-move line ends with one
// line break instead of two.
void PowerMoveLine(bool escaping) {
  if (escaping)
    od_printf("   `Bright White`*** POWER MOVE ***`dark green`\n\r");
  else
    od_printf("   `Bright White`*** POWER MOVE ***`dark green`\n\r\n\r");
}

// The enemy strikes the caller (first strike and the answer to an attack).
void EnemyStrikes(int16_t kind) {
  // The enemy's strength is set against the caller's defence. A zero result prints a miss and
  // leaves hit points alone. The caller of this function checks for death afterwards.
  Enemy e = EnemyOf(kind);
  bool power = false;
  const int16_t damage = StrikeDamage(e.strength, player.defense, &power);
  if (damage <= 0) {
    od_printf("   `bright white`** `bright Green`%s`green` misses you Completely!  `bright white`**\n\r\n\r",
              e.name);
    return;
  }
  if (power) PowerMoveLine(false);
  od_printf("   `red`** `Bright green`%s`dark green` hits with its `bright green`%s`Dark Green` for `bright green`%d`dark green` damage! `red`**\n\r\n\r",
            e.name, e.weapon, damage);
  player.hit_points = TakeDamage(player.hit_points, damage);
}

// The options follow the fight loop's own checks: no spell against another board's character, no
// description for kind 0, and the potion only while one is held.
void ShowTurn(int16_t kind, const char* screen_name) {
  Enemy e = EnemyOf(kind);
  g_clr_scr();
  g_send_file(screen_name);
  // Under ANSI the cursor returns to the top left, so the status text is drawn over the screen
  // file just sent.
  if (od_control.user_ansi) od_set_cursor(1, 1);
  od_printf("\n\r\n\r   `dark green`You are fighting `bright green`%s!!\n\r\n\r", e.name);
  od_printf("   `dark green`Your Hitpoints: `bright green`%d\n\r", player.hit_points);
  od_printf("   `dark green`%s's Hitpoints: `Bright green`%d\n\r\n\r", e.name, *e.hit_points);
  od_printf("   `green`(`magenta`A`dark green`)ttack\n\r");
  if (kind != KIND_OTHER_BOARD) od_printf("   `green`(`magenta`C`dark green`)ast a spell\n\r");
  if (kind != KIND_OPPONENT) od_printf("   `green`(`magenta`D`dark green`)escription\n\r");
  od_printf("   `green`(`magenta`S`dark green`)tats\n\r");
  if (HasHealingPotion()) od_printf("   `green`(`magenta`U`Dark green`)se a healing potion\n\r");
  od_printf("   `green`(`magenta`R`dark green`)un\n\r\n\r");
  od_printf("   `dark green`Your command, `bright green`%s`green`? [`magenta`A`green`] ", player.name);
}

// The enemy's last words or its gloat, from its record: outside text.  An
// opponent of kind 0 has none.
void Cry(int16_t kind, const char* monster_text, const char* opponent_text) {
  if (kind == KIND_OPPONENT) return;
  od_printf("`bright red`   ");
  // The text is chosen by kind: the monster's message for KIND_MONSTER, and the opponent's cry for
  // every other kind that reaches here.
  od_print_text(kind == KIND_MONSTER ? monster_text : opponent_text);
  od_printf("\n\r");
}

// The spoils are settled and saved, then the result is printed. The return value is always
// FIGHT_WON.
int16_t Victory(int16_t kind) {
  Cry(kind, monster.killed_message, opponent.death_cry);
  int32_t gold;
  int32_t experience;
  int16_t gems;
  if (kind == KIND_MONSTER) {
    gold = monster.gold;
    experience = monster.experience;
    gems = monster.gems;
  } else {
    gold = opponent.gold;
    // An opponent yields a tenth of its experience and loses the same amount. For example, 5000
    // gives the caller 500 and leaves the opponent 4500. A monster gives all of its experience.
    experience = opponent.experience / 10;
    gems = opponent.gems;
  }
  // A negative purse is no prize.
  if (gold < 0) gold = 0;
  if (experience < 0) experience = 0;
  if (gems < 0) gems = 0;
  // The spoils are settled and written, the loser first, before the caller
  // reads of them: a hang-up at the pause keeps both sides.
  player.gold = Sat32(int64_t{player.gold} + gold);
  player.experience = Sat32(int64_t{player.experience} + experience);
  player.gems = Sat16(int64_t{player.gems} + gems);
  // The loser's gold and gems go to zero and it is marked dead. Its record reaches the file only
  // when it was loaded through LoadOpponent.
  if (kind != KIND_MONSTER) {
    opponent.gold = 0;
    opponent.experience = Sat32(int64_t{opponent.experience} - experience);
    opponent.gems = 0;
    opponent.dead = kHostYes;
    if (slot.loaded) WritePlayerInfo(opponent, slot.account, slot.selector);
  }
  // The caller's record is written after the loser's and before the victory text is shown.
  WritePlayerInfo(player, player.account, kPlayerFile);
  od_printf("   `bright white`You have killed %s!\n\r\n\r", EnemyOf(kind).name);
  if (gems > 1)
    od_printf("   `green`You find `bright white`%d Gems`green`!\n\r", gems);
  else if (gems == 1)
    od_printf("   `green`You find a`bright white` Gem`green`!\n\r");
  od_printf("   `green`You receive `bright green`%ld`green` gold and `bright green`%ld`green` experience!\n\r\n\r",
            static_cast<long>(gold), static_cast<long>(experience));
  Pause();
  return FIGHT_WON;
}

// Alive either returns with the caller revived or ends the visit, so FIGHT_DIED is returned even
// when the fairy or Minerva brought him back.
int16_t Fallen(int16_t kind) {
  Cry(kind, monster.victory_message, opponent.victory_cry);
  Pause();
  Alive();
  return FIGHT_DIED;
}

// The caller tries to run.  True when he got away alive.
bool RunAway(int16_t kind) {
  // When g_rand(5) is 1 the enemy gets one blow at the fleeing caller; otherwise he escapes
  // untouched.
  if (g_rand(5) == 1) {
    Enemy e = EnemyOf(kind);
    bool power = false;
    const int16_t damage = StrikeDamage(e.strength, player.defense, &power);
    if (damage > 0) {
      od_printf("   `red`** `Bright green`%s`dark green` hits you as you try to escape! `red`**\n\r", e.name);
      if (power) PowerMoveLine(true);
      od_printf("   `red`** `Bright green`%s`dark green` hits with its `bright green`%s`Dark Green` for `bright green`%d`dark green` damage! `red`**\n\r",
                e.name, e.weapon, damage);
      player.hit_points = TakeDamage(player.hit_points, damage);
    } else {
      od_printf("   `bright Green`%s`green` missed you!\n\r", e.name);
    }
  } else {
    od_printf("   `green`You escape with your life...\n\r");
  }
  // A blow that leaves hit points above 0 still counts as getting away.
  return player.hit_points > 0;
}

int16_t Fight(int16_t first_strike, int16_t kind) {
  // A monster's screen number is zero-padded to four digits, so screen 7 gives "MONS0007". Other
  // kinds draw a KWO_ screen from g_rand(3) + 1.
  char screen_name[16];
  if (kind == KIND_MONSTER)
    std::snprintf(screen_name, sizeof screen_name, "MONS%4.4d", monster.screen_number);
  else
    std::snprintf(screen_name, sizeof screen_name, "KWO_%4.4d", g_rand(3) + 1);

  // The surprise blow comes when g_rand(first_strike) is 1. If it kills, the death check runs
  // before FIGHT_DIED is returned.
  if (g_rand(first_strike) == 1) {
    g_clr_scr();
    od_printf("\n\r\n\r   `dark green`You are surprised by `bright green`%s!!\n\r\n\r", EnemyOf(kind).name);
    EnemyStrikes(kind);
    if (player.hit_points <= 0) {
      Pause();
      Alive();
      return FIGHT_DIED;
    }
    Pause();
  }

  // The loop ends only by a return: victory, a fall, or a run.
  for (;;) {
    ShowTurn(kind, screen_name);
    const char key = GetMenu();
    od_printf("\n\r\n\r");
    // Enter counts as attacking, matching the default `[A]` shown in the prompt.
    if (key == 'A' || key == '\r' || key == '\n') {
      Enemy e = EnemyOf(kind);
      bool power = false;
      const int16_t damage = StrikeDamage(player.strength, e.defense, &power);
      if (damage <= 0) {
        od_printf("   `Dark Green`You missed `Bright green`%s!\n\r\n\r", e.name);
      } else {
        if (power) PowerMoveLine(false);
        od_printf("   `Dark Green`You hit `Bright green`%s`dark green` for `bright green`%d`dark green` damage!\n\r",
                  e.name, damage);
        if (power) od_printf("\n\r");
        *e.hit_points = TakeDamage(*e.hit_points, damage);
      }
      // A killed enemy does not answer. Otherwise it strikes back in the same turn.
      if (*e.hit_points <= 0) return Victory(kind);
      EnemyStrikes(kind);
      if (player.hit_points <= 0) return Fallen(kind);
      Pause();
    } else if (key == 'U' && HasHealingPotion()) {
      // The ordinary potion is used first and the greater one only when there is none.
      // HasHealingPotion guaranteed that one of them is held.
      int16_t potion = CheckInventoryItem(ITEM_HEALING_POTION);
      if (potion < 0) potion = CheckInventoryItem(ITEM_GREATER_HEALING_POTION);
      UseObject(potion);
    } else if (key == 'C' && kind != KIND_OTHER_BOARD) {
      CastSpell();
    } else if (key == 'R') {
      if (RunAway(kind)) {
        Pause();
        return FIGHT_RAN;
      }
      return Fallen(kind);
    } else if (key == 'S') {
      PlayersInfo(player);
    } else if (key == 'D') {
      DescribeMonster(kind);
    }
  }
}

}  // namespace

// This is set only for the length of one Fight, so spells and the pack can tell which record is
// being fought.
int16_t fight_kind = NO_FIGHT;

bool HasHealingPotion() {
  return CheckInventoryItem(ITEM_HEALING_POTION) >= 0 ||
         CheckInventoryItem(ITEM_GREATER_HEALING_POTION) >= 0;
}

// `power` is reset first so it is false on a miss. For strength 50 and defence 30 the result is 10
// to 30 before the power move.
int16_t StrikeDamage(int16_t strength, int16_t defense, bool* power) {
  *power = false;
  const int64_t random_part = g_rand(Sat16(TruncWide(strength * kRandomFactor)));
  int64_t damage = random_part + TruncWide(strength * kFixedFactor) - defense;
  // A total of 0 or less is a miss, and a miss never becomes a power move.
  if (damage <= 0) return 0;
  // When g_rand(10) is 1, the damage left after defence is doubled before saturation.
  if (g_rand(10) == 1) {
    *power = true;
    damage *= 2;
  }
  return Sat16(damage);
}

int16_t TakeDamage(int16_t hit_points, int32_t damage) {
  if (damage < 0) damage = 0;
  // The wide subtraction and saturation keep a huge blow from wrapping hit points around to a
  // large positive value.
  return Sat16(int64_t{hit_points} - damage);
}

int16_t AttackOpponent(int16_t first_strike, int16_t kind) {
  // fight_kind is valid only during the fight. The slot is forgotten afterwards, so a later
  // made-up opponent cannot be written into an old file slot.
  fight_kind = kind;
  const int16_t result = Fight(first_strike, kind);
  fight_kind = NO_FIGHT;
  ForgetOpponentSlot();
  return result;
}

void DescribeMonster(int16_t kind) {
  if (kind == KIND_OPPONENT) return;
  // Kind 0 shows nothing. A monster shows its own lines, and every other kind shows the opponent
  // record's lines.
  const auto& lines = kind == KIND_MONSTER ? monster.desc_lines : opponent.desc_lines;
  if (WithGraphics()) {
    // The window holds the six lines on rows 9 to 14, with the key prompt on row 15.
    void* window = od_window_create(5, 8, 75, 15, "You see before you", 9, 11, 0, 0);
    for (int i = 0; i < 6; ++i) {
      od_set_attrib(3);
      od_set_cursor(9 + i, 7);
      od_print_text(lines[i]);
    }
    od_set_cursor(15, 26);
    od_printf("< Press any key to Continue >");
    od_get_key(true);
    // The window is removed only if it was created.
    if (window != nullptr) od_window_remove(window);
    return;
  }
  // The text path saves the current screen into `screen`, prints every line and restores the
  // screen after the pause.
  od_save_screen(screen);
  od_clr_scr();
  od_printf("You see before you...\n\r\n\r");
  for (const auto& line : lines) {
    od_set_attrib(3);
    od_print_text(line);
    od_printf("\n\r");
  }
  Pause();
  od_restore_screen(screen);
}

int16_t LoadOpponent(int16_t account, int16_t selector) {
  // The old mark is cleared first, so a failed read returns −1 with no slot pointing at an earlier
  // file.
  ForgetOpponentSlot();
  if (GetPlayerInfo(opponent, account, selector) != 0) return -1;
  slot = {true, account, selector};
  return 0;
}

void ForgetOpponentSlot() { slot = OpponentSlot{}; }
