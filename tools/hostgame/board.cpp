// make-board: the demo board's host directory with its five characters and
// their packs, the module copied from the build, its configuration, and the
// non-player characters made by the module's own code.
#include "board.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "board_files.h"
#include "combat/growth.h"
#include "combat/npc.h"
#include "host/random.h"
#include "host/record_codec.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "startup/config_file.h"
#include "world/presence_file.h"

namespace fs = std::filesystem;

namespace {

// The host directory must fit the module's door-information directory.
constexpr size_t kMaxHostDir = sizeof od_control.info_path - 1;

struct Carried {
  int16_t item, count;
};

struct DemoCharacter {
  const char* raw_name;
  const char* real_name;
  int16_t level;
  uint8_t sex;
  uint8_t skill_class;
  std::vector<Carried> pack;
};

// Item numbers of the special objects the demo packs hold.
constexpr int16_t kHealingPotion = -6, kGreaterPotion = -7, kSnakeScales = -13, kFlowers = -14,
                  kSilverware = -15, kBelladona = -17, kDragonClaw = -18, kEyeOfNewt = -19,
                  kFairyWing = -20, kGarlic = -21, kIncense = -22, kMushroom = -23, kQuartz = -24,
                  kWolfsbane = -25, kBoktok = -28;

// Five characters of levels 1 to 12, between them carrying the reagents of
// the first spells, potions, flowers for Vorna and silverware for the fence.
std::vector<DemoCharacter> DemoCast() {
  return {
      {"Kestrel", "Ann Sommer", 3, 1, 2,
       {{kFairyWing, 3}, {kGarlic, 3}, {kEyeOfNewt, 3}, {kBelladona, 3}, {kQuartz, 3},
        {kHealingPotion, 1}}},
      {"`4Grim`2jaw", "Walter Brenner", 8, 0, 1,  // a name with colour codes
       {{kGreaterPotion, 1}, {kHealingPotion, 1}, {kFairyWing, 3}, {kMushroom, 3},
        {kGarlic, 3}, {kWolfsbane, 3}, {kEyeOfNewt, 3}, {kDragonClaw, 3}}},
      {"Sable", "Joan Park", 1, 1, 3, {{kFlowers, 0}, {kHealingPotion, 1}}},
      {"Old Tom", "Tom Ward", 12, 0, 2,
       {{kBoktok, 3}, {kBelladona, 3}, {kFairyWing, 3}, {kWolfsbane, 3}, {kSnakeScales, 3},
        {kGreaterPotion, 1}}},
      {"Fennick", "Lars Fenn", 5, 0, 3,
       {{kIncense, 3}, {kMushroom, 3}, {kWolfsbane, 3}, {kFlowers, 0}, {kSilverware, 0}}},
  };
}

// A character of `level` with the numbers a non-player character of that
// level gets (the module's growth formulas, at the middle of their spread),
// and gear from the same tables.
PlayerRecord Character(const DemoCharacter& c, int16_t account, int16_t day) {
  PlayerRecord r{};
  std::snprintf(r.raw_name, sizeof r.raw_name, "%s", c.raw_name);
  strip_colour_codes(r.name, sizeof r.name, r.raw_name);
  std::snprintf(r.real_name, sizeof r.real_name, "%s", c.real_name);
  r.account = account;
  const float x = static_cast<float>(c.level) - 0.1f + 0.2f;
  r.level = c.level;
  GrowNumbers(r, x);
  r.bank = GrowGold(x);
  r.gems = c.level;
  r.charm = static_cast<int16_t>(3 + 2 * c.level);
  r.lays = c.level;
  r.weapon_number = c.level;
  r.armour_number = c.level;
  std::snprintf(r.weapon_name, sizeof r.weapon_name, "%s", WeaponName(c.level));
  std::snprintf(r.armour_name, sizeof r.armour_name, "%s", ArmourName(c.level));
  r.sex = c.sex;
  r.forest_fights = kForestFightsPerDay;
  r.player_fights = kPlayerFightsPerDay;
  r.last_day_on = day;
  r.last_day_played = day;
  r.married_to = -1;
  r.skill_class = c.skill_class;
  r.skill_points[c.skill_class - 1] = static_cast<uint8_t>(c.level);
  r.skill_uses[c.skill_class - 1] = static_cast<uint8_t>(c.level);
  apply_side_defaults(r, "A lonely warrior.", true, 0);
  for (size_t i = 0; i < c.pack.size() && i < 20; ++i) {
    r.item_ids[i] = c.pack[i].item;
    r.item_counts[i] = c.pack[i].count;
  }
  return r;
}

// PLAYER.DAT and PLAYERS.INV of the demo cast, and who has a fairy.
bool WriteCast(const BoardPaths& p, int16_t day) {
  std::string players, packs;
  std::vector<DemoCharacter> cast = DemoCast();
  for (size_t i = 0; i < cast.size(); ++i) {
    PlayerRecord r = Character(cast[i], static_cast<int16_t>(i), day);
    if (i == 2) r.hit_points = static_cast<int16_t>(r.max_hit_points / 3);  // hurt
    if (i == 3) r.in_inn = 5;                                              // sleeping at the inn
    if (i == 4) r.horse = 1;
    uint8_t full[FULL_RECORD_SIZE], pack[INVENTORY_RECORD_SIZE];
    encode_full_record(r, full);
    encode_inventory_record(r, pack);
    players.append(reinterpret_cast<char*>(full), sizeof full);
    packs.append(reinterpret_cast<char*>(pack), sizeof pack);
    if (!SetFairy(p, static_cast<int>(i), i % 2 == 1)) return false;
  }
  return WriteWholeFile(p.module + "PLAYERS.INV", packs) &&
         WriteWholeFile(p.host + "PLAYER.DAT", players);
}

// The non-player characters, made as the module makes them on a new board
// (InitNPC with no NPC.DAT), here rather than on the first visit.
void MakeNpcs(const BoardPaths& p, const ConfigSettings& cfg) {
  UseBoard(p);
  long wanted = std::strtol(cfg.total_npcs, nullptr, 10);
  EditSettings().total_npcs = static_cast<uint8_t>(cfg.total_npcs[0] != '\0' ? wanted : 10);
  seed_random();
  // The template for the fields the generator leaves alone: a plain record.
  player = PlayerRecord{};
  player.married_to = -1;
  apply_side_defaults(player, "A lonely warrior.", true, 0);
  InitNPC();
}

// Copies the module build into the board: a file is replaced (through a
// rename, so a running binary is not disturbed) only when it differs.
bool SyncModule(const fs::path& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    std::fprintf(stderr, "hostgame: no module build at %s\n", from.c_str());
    return false;
  }
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    fs::path target = fs::path(to) / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    if (!e.is_regular_file()) continue;
    std::string bytes = ReadWholeFile(e.path().string());
    if (fs::exists(target) && ReadWholeFile(target.string()) == bytes) continue;
    fs::path temp = target.string() + ".new";
    if (!WriteWholeFile(temp.string(), bytes)) return false;
    fs::permissions(temp, fs::status(e.path()).permissions());
    fs::rename(temp, target);
  }
  return true;
}

// The demo is played in a local terminal, which is UTF-8 these days: its
// configuration says AUTO, where a real board's callers get the CP437 default.
// A board made before the keyword existed gets it too.
bool KeepDemoCharset(const std::string& cfg) {
  ConfigSettings s;
  if (!ReadConfigFile(cfg.c_str(), &s)) return true;
  for (const std::string& line : s.lines)
    if (line.size() >= 7 && strncasecmp(line.c_str(), "Charset", 7) == 0) return true;
  s.lines.push_back("Charset AUTO");
  if (WriteConfigFile(cfg.c_str(), s) == 0) return true;
  std::fprintf(stderr, "hostgame: cannot write %s\n", cfg.c_str());
  return false;
}

// A caller on the board: some node's presence file is held.
bool AnyoneOn(const BoardPaths& p) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p.module, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("KWO_IGMS.", 0) == 0 && PresenceFileOccupied(e.path().c_str())) return true;
  }
  return false;
}

}  // namespace

int MakeBoard(const char* dir, bool fresh) {
  BoardPaths p = PathsOf(dir);
  if (p.host.size() > kMaxHostDir) {
    std::fprintf(stderr, "hostgame: %s is longer than %zu characters\n", p.host.c_str(),
                 kMaxHostDir);
    return 1;
  }
  if (fresh && fs::exists(p.host)) {
    if (AnyoneOn(p)) {
      std::fprintf(stderr, "hostgame: a caller is on the board in %s; start afresh later\n",
                   p.host.c_str());
      return 1;
    }
    std::error_code ec;
    fs::remove_all(p.host, ec);
    if (ec) {
      std::fprintf(stderr, "hostgame: cannot remove %s: %s\n", p.host.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  fs::create_directories(p.module);
  const char* build = std::getenv("VORNAS_MODULE_BUILD");
  if (!SyncModule(build != nullptr ? build : VORNAS_MODULE_BUILD_DIR, p.module)) return 1;

  bool made = false;
  if (!fs::exists(p.host + "PLAYER.DAT")) {
    if (!SetHostDay(p, 1) || !WriteCast(p, 1)) {
      std::fprintf(stderr, "hostgame: cannot write the characters in %s\n", p.host.c_str());
      return 1;
    }
    made = true;
  }
  std::string cfg = p.module + "QELVARA.CFG";
  if (!fs::exists(cfg)) {
    ConfigSettings s = DefaultConfig();
    std::snprintf(s.sysop_name, sizeof s.sysop_name, "%s", "Demo Sysop");
    std::snprintf(s.board_name, sizeof s.board_name, "%s", "Qelvara Demo Board");
    std::snprintf(s.host_dir, sizeof s.host_dir, "%s", p.host.c_str());
    std::snprintf(s.nodes, sizeof s.nodes, "%s", "4");
    ParseConfigText(FormatConfigText(s), &s);
    if (WriteConfigFile(cfg.c_str(), s) != 0) {
      std::fprintf(stderr, "hostgame: cannot write %s\n", cfg.c_str());
      return 1;
    }
    made = true;
  }
  if (!KeepDemoCharset(cfg)) return 1;
  std::error_code ec;
  if (!fs::exists(p.module + "NPC.DAT") || fs::file_size(p.module + "NPC.DAT", ec) == 0) {
    ConfigSettings s;
    ReadConfigFile(cfg.c_str(), &s);
    MakeNpcs(p, s);
    made = true;
  }
  if (made) std::printf("Demo board ready: host game in %s, module in %s\n", p.host.c_str(),
                        p.module.c_str());
  return 0;
}
