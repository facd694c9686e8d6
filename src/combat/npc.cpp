// Non-player characters: the population of NPC.DAT kept at start-up (made,
// grown once per change of caller, replaced when killed) and the generator.
#include "combat/npc.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "combat/fight.h"
#include "combat/growth.h"
#include "combat/ledger_pay.h"
#include "host/host_log.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/roster.h"
#include "host/saturate.h"
#include "host/share.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"
#include "world/chat_action.h"

namespace {

constexpr size_t LASTONE_SIZE = 51;

const char* const kFemale[NPC_NAME_ROWS] = {
    "Alyssa", "Amabel", "Bernia",   "Brunella", "Christabel", "Cora",      "Davina",   "Dysis",
    "Elswyth", "Estelle", "Freda",  "Fulvia",   "Grazina",    "Gitana",    "Heutte",   "Hypatia",
    "Isabel", "Ianthe",  "Juliet",  "Jaime",    "Kendra",     "Kyna",      "Lalota",   "Levana",
    "Marcella", "Maurilla", "Narda", "Norma",   "Orela",      "Ofrah",     "Pamphila", "Pyrena",
    "Querida", "Quintessa", "Ramona", "Rosalina", "Saxona",   "Sybil",     "Tamara",   "Theano",
    "Ulrica", "Ursuline", "Valda",  "Verona",   "Wanda",      "Wynne",     "Xanthe",   "Xene",
    "Yasmin", "Yetta",   "Zelia",   "Zohra",    "Lady"};
const char* const kMale[NPC_NAME_ROWS] = {
    "Alexis", "Anastasius", "Balthasar", "Blaise", "Conan",    "Cyrus",    "Dempsey", "Driscoll",
    "Egbert", "Erastus",  "Felix",    "Fremont",  "Gaylor",    "Guthrie",  "Hiram",   "Hudson",
    "Ingemar", "Ivor",    "Jervois",  "Justis",   "Kedar",     "Kinnard",  "Lamont",  "Lleufer",
    "Marcellus", "Mercer", "Northrop", "Nevins",  "Olaf",      "Osred",    "Pembroke", "Prewitt",
    "Quentin", "Quinn",   "Raleigh",  "Riley",    "Selwyn",    "Sigurd",   "Terrill", "Tristram",
    "Ulysses", "Uzziah",  "Valarius", "Vladimir", "Westby",    "Wystan",   "Xavier",  "Zenos",
    "Yorick", "Yules",    "Zach",     "Zeno",     "The Tramp"};
const char* const kArmour[15] = {
    "Tattered Coat", "Hooded Cloak",    "Studded Leather", "Ring Mail",     "Chain Mail",
    "Scale Mail",    "Plate Mail",      "Heavy Plate",     "Enchanted",     "Padarn's Armour",
    "Magical Cloak", "Qelvaran Mail",   "Qelvaran Plate",  "Dragon Scale",  "Minerva's Armour"};
const char* const kWeapon[15] = {
    "Branch",        "Rusted Dagger", "Short Sword",   "Org Club",       "Two Handed Sword",
    "Pole Arm",      "Barron's Sword", "Battle Axe",   "Vorna's Mace",   "Double Blade",
    "Demon Blade",   "Serpeant Spear", "Enchanted Axe", "Minerva's Blade", "Dragon Lance"};

// The row of gear number `number` (1 to 15; others held at the nearer end).
int GearRow(int number) { return (number < 1 ? 1 : (number > 15 ? 15 : number)) - 1; }

// Copies `src` into `dst` (capacity `cap`), cut to fit.
void Copy(char* dst, size_t cap, const char* src) {
  const size_t len = strnlen(src, cap - 1);
  std::memcpy(dst, src, len);
  dst[len] = '\0';
}

bool NameTaken(const char* name) {
  for (const RosterNode* n = list; n != nullptr; n = n->next)
    if (strcasecmp(n->name, name) == 0) return true;
  return false;
}

// A name no player or NPC has: the table first, drawn at random; once every
// name of the column is taken, a drawn name with a number after it.
void DrawName(bool female, char* out, size_t cap) {
  GetPlayersList(1);
  bool any_free = false;
  for (int row = 0; row < NPC_NAME_ROWS && !any_free; ++row)
    any_free = !NameTaken(NpcName(row, female));
  const char* name = NpcName(g_rand(NPC_NAME_ROWS - 1), female);
  if (any_free) {
    while (NameTaken(name)) name = NpcName(g_rand(NPC_NAME_ROWS - 1), female);
    Copy(out, cap, name);
    return;
  }
  for (int n = 2;; ++n) {
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "%.12s %d", name, n);
    Copy(out, cap, numbered);
    if (!NameTaken(out)) return;
  }
}

// Whole records NPC.DAT holds; a record past the end counts as missing.
long NpcRecords(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<long>(st.st_size / static_cast<off_t>(FULL_RECORD_SIZE));
}

void Announce(const PlayerRecord& who) { ChatAction(who.name, "NEW!NPC!", -5, 1, 0); }

void WriteNpc(int16_t i) {
  opponent.account = i;
  opponent.is_npc = 1;
  WritePlayerInfo(opponent, i, kNpcFile);
}

void Replace(int16_t i) {
  MakeNPC();
  std::snprintf(opponent.real_name, sizeof opponent.real_name, "NPC %d", i);
  WriteNpc(i);
  Announce(opponent);
}

// Once per change of caller every NPC grows a little.
void Grow(PlayerRecord& n) {
  const int32_t level = n.level;
  n.max_hit_points = Sat16(int64_t{n.max_hit_points} + g_rand(Sat16(level)));
  const int64_t hp = int64_t{n.hit_points} + g_rand(n.max_hit_points);
  n.hit_points = Sat16(hp > n.max_hit_points ? n.max_hit_points : hp);
  n.gold = Sat32(int64_t{n.gold} + l_rand(Sat32(int64_t{10} * level)));
  n.bank = Sat32(int64_t{n.bank} + l_rand(Sat32(int64_t{100} * level)));
  n.experience = Sat32(int64_t{n.experience} + 10 * int64_t{l_rand(Sat32(int64_t{10} * level))});
  n.gems = Sat16(int64_t{n.gems} + g_rand(Sat16(level / 3)));
}

}  // namespace

const char* NpcName(int row, bool female) {
  if (row < 0 || row >= NPC_NAME_ROWS) row = NPC_NAME_ROWS - 1;
  return female ? kFemale[row] : kMale[row];
}

const char* ArmourName(int number) { return kArmour[GearRow(number)]; }
const char* WeaponName(int number) { return kWeapon[GearRow(number)]; }

void MakeNPC() {
  ForgetOpponentSlot();
  PlayerRecord& n = opponent;
  n.dead = 0;
  n.on_now = 1;
  n.married_to = -1;
  n.sex = g_rand(2) == 1 ? 5 : 0;
  n.level = static_cast<int16_t>(g_rand(11) + 1);
  const float x = static_cast<float>(n.level) - 0.1f + GrowthJitter();
  GrowNumbers(n, x);
  n.bank = GrowGold(x);
  n.gems = g_rand(n.level);
  n.lays = g_rand(static_cast<int16_t>(2 * n.level));
  n.skill_class = static_cast<uint8_t>(g_rand(3));
  n.kids = g_rand(n.level);
  n.armour_number = static_cast<int16_t>(g_rand(3) + n.level);
  n.weapon_number = static_cast<int16_t>(g_rand(3) + n.level);
  Copy(n.armour_name, sizeof n.armour_name, ArmourName(n.armour_number));
  Copy(n.weapon_name, sizeof n.weapon_name, WeaponName(n.weapon_number));
  DrawName(n.sex == 5, n.name, sizeof n.name);
  Copy(n.raw_name, sizeof n.raw_name, n.name);
}

void InitNPC() {
  const std::string npc_file = std::string(doorpath) + "NPC.DAT";
  const std::string lastone = std::string(doorpath) + "LASTONE.ON";
  // LASTONE.ON stays locked through the whole keeping of the population, so
  // two nodes starting at once never both replace or grow the same NPC.
  SharedFile turn(myopen(lastone.c_str(), "r+b", SH_MY_DENYRW));
  if (!turn) {
    od_printf("`bright red`ERROR Opening LASTONE.ON\n\r");
    host_log("ERROR Opening: LASTONE.ON");
    return;
  }
  // No file, or an empty one (the roster creates it when a patron is made up
  // before the first keeping): the first run.
  const long records = NpcRecords(npc_file);
  if (records == 0) {
    opponent = player;
    for (int16_t i = 0; i < settings.total_npcs; ++i) Replace(i);
    return;
  }
  char last[LASTONE_SIZE + 1] = {};
  const size_t got = std::fread(last, 1, LASTONE_SIZE, turn.get());
  last[got < LASTONE_SIZE ? got : LASTONE_SIZE] = '\0';
  if (strcasecmp(last, player.real_name) == 0) return;
  char name[LASTONE_SIZE] = {};
  std::memcpy(name, player.real_name, strnlen(player.real_name, LASTONE_SIZE - 1));
  std::rewind(turn.get());
  std::fwrite(name, 1, LASTONE_SIZE, turn.get());
  std::fflush(turn.get());

  for (int16_t i = 0; i < settings.total_npcs; ++i) {
    if (i >= records || GetPlayerInfo(opponent, i, kNpcFile) != 0) {
      MakeNPC();
      WriteNpc(i);
      Announce(opponent);
    }
    if (opponent.dead == kHostYes) {
      PayLedger(opponent.gold, g_rand(opponent.gems));
      Replace(i);
      continue;
    }
    Grow(opponent);
    WriteNpc(i);
  }
}
