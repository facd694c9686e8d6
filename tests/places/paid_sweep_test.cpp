// The crash sweep over the places' paid actions: each scene runs in a child
// process that stops dead (as kill -9 would stop it) just before its n-th
// file write, for every n until the scene runs through.  After each stop the
// files must hold a whole outcome: no gold made, no more lost than the house
// took, and whatever the caller was shown already on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/records.h"
#include "common/temp_dir.h"
#include "common/test_character.h"
#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/record_codec.h"
#include "host/roster.h"
#include "host/settings.h"
#include "host/state.h"
#include "combat/spells.h"
#include "items/inventory.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"
#include "places/companion.h"
#include "places/courier.h"
#include "places/demons.h"
#include "places/gypsy.h"
#include "places/gypsy_services.h"
#include "places/madame.h"
#include "places/parlor.h"
#include "places/shady_figure.h"
#include "places/table.h"
#include "places/trail.h"
#include "world/gypsy_ledger.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kCaller = 2;
constexpr int kStepMs = 5000;

// What the files hold of the economy.
struct Snap {
  PlayerRecord caller{};
  PlayerRecord npc{};
  int32_t ledger_gold = 0;
  int16_t ledger_gems = 0;
  size_t brom_mail = 0;  // bytes of the host mail of record 1

  int64_t Wealth() const { return int64_t{caller.gold} + caller.bank; }
};

struct Step {
  const char* text;  // waited for in what the scene sent
  std::string keys;  // then typed
};

// One paid action: how the board starts, the scene, the keys, the text that
// shows the outcome, and what the files must hold after a stop (or the end).
struct Row {
  const char* what;
  std::function<void(std::vector<PlayerRecord>& players, PlayerRecord& npc)> board;
  std::function<void()> scene;
  std::vector<Step> steps;
  const char* shown;
  std::function<void(const Snap& before, const Snap& after, bool shown)> check;
};

class PaidSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TempDir>();
    const std::string dir = dir_->path() + "/";
    for (const auto& e : fs::directory_iterator(VORNAS_MODULE_DIR)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && name != "VORNAS") fs::copy_file(e.path(), dir + name);
    }
    std::snprintf(doorpath, sizeof doorpath, "%s", dir.c_str());
    std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s", dir.c_str());
  }
  void TearDown() override { dir_.reset(); }

  std::string File(const char* name) const { return dir_->file(name); }

  // The side file's bytes, each pack marked by its record's real name as the
  // module marks it (the non-player character's differs from its shown name).
  static std::string Packs(const std::vector<PlayerRecord>& records) {
    std::string side;
    for (const PlayerRecord& r : records) {
      uint8_t inv[INVENTORY_RECORD_SIZE];
      encode_inventory_record(r, inv);
      side.append(reinterpret_cast<char*>(inv), sizeof inv);
    }
    return side;
  }

  void WriteBoard(const std::vector<PlayerRecord>& players, const PlayerRecord& npc) {
    WriteWholeFile(File("PLAYER.DAT"), EncodedRecords(players));
    WriteWholeFile(File("PLAYERS.INV"), Packs(players));
    WriteWholeFile(File("NPC.DAT"), EncodedRecords({npc}));
    WriteWholeFile(File("NPCS.INV"), Packs({npc}));
    WriteWholeFile(File("GYPSY.DAT"), std::string("\x40\x42\x0F\x00\x32\x00", 6));  // 1,000,000 and 50
    std::remove(File("MAIL1.DAT").c_str());
    // The day is written on a run's first write: gone again, every run takes
    // the same writes, so each stop lands where it was meant to.
    std::remove(File("CURRENT.DAY").c_str());
  }

  Snap Read() const {
    Snap s;
    // The caller with his pack; the non-player character without.
    s.caller = DecodedRecord(ReadWholeFile(File("PLAYER.DAT")), kCaller, ReadWholeFile(File("PLAYERS.INV")));
    s.npc = DecodedRecord(ReadWholeFile(File("NPC.DAT")), 0);
    ReadGypsyLedger(&s.ledger_gold, &s.ledger_gems);
    const std::string mail = ReadWholeFile(File("MAIL1.DAT"));
    s.brom_mail = mail == "<missing>" ? 0 : mail.size();
    return s;
  }

  // The caller's visit state for a scene: his record read, the roster built,
  // a plain terminal on a pair of pipes, menus waiting for a key.
  void StartCaller(int keys_fd, int out_fd) {
    od_control = OdControl{};
    od_control.user_ansi = false;
    od_control.od_charset = OdCharset::Cp437;
    od_control.user_timelimit = 60;
    od_control.od_disable_logging = true;
    std::snprintf(doorpath, sizeof doorpath, "%s/", dir_->path().c_str());
    std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s/", dir_->path().c_str());
    wire_use_fds(keys_fd, out_fd);
    shadow_reset(kit_shadow());
    EditSettings().polltime = 0;
    EditSettings().nodes = 4;
    EditSettings().total_npcs = 1;
    vornas_srand(7);
    GetPlayerInfo(player, kCaller, kPlayerFile);
    GetPlayersList(1);
  }

  // Runs the row's scene in a child stopped before its n-th write.  True when
  // it was stopped (false: it ran through); `shown` is what it sent.
  bool RunStopped(const Row& row, int n, std::string& shown) {
    int keys[2], out[2];
    EXPECT_EQ(pipe(keys), 0);
    EXPECT_EQ(pipe(out), 0);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    const pid_t child = fork();
    if (child == 0) {
      close(keys[1]);
      close(out[0]);
      StartCaller(keys[0], out[1]);
      StopAtWrite(n);
      row.scene();
      kit_flush();
      _exit(0);
    }
    close(keys[0]);
    close(out[1]);
    auto pump = [&] {
      char buf[4096];
      ssize_t got;
      while ((got = read(out[0], buf, sizeof buf)) > 0) shown.append(buf, static_cast<size_t>(got));
    };
    int status = 0;
    bool ended = false;
    auto alive = [&] {
      if (ended) return false;
      if (waitpid(child, &status, WNOHANG) == child) ended = true;
      return !ended;
    };
    size_t from = 0;  // each step's text is looked for after the last keys
    for (const Step& step : row.steps) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
      while (alive() && shown.find(step.text, from) == std::string::npos &&
             std::chrono::steady_clock::now() < deadline) {
        usleep(2000);
        pump();
      }
      if (!alive()) break;
      if (shown.find(step.text, from) == std::string::npos) {
        ADD_FAILURE() << row.what << ": never saw \"" << step.text << "\" (stop at " << n << "):\n" << shown;
        break;
      }
      // The text is out before the scene waits; the key follows a moment
      // later, once the menu has thrown away what was typed before it.
      usleep(20000);
      EXPECT_EQ(write(keys[1], step.keys.data(), step.keys.size()), static_cast<ssize_t>(step.keys.size()));
      from = shown.size();
    }
    // Whatever pauses follow the last step get a key each until the scene ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
    for (int tick = 0; alive() && std::chrono::steady_clock::now() < deadline; ++tick) {
      usleep(2000);
      pump();
      if (tick % 25 == 24 && write(keys[1], " ", 1) != 1) break;
    }
    if (alive()) {
      ADD_FAILURE() << row.what << ": the scene never ended (stop at " << n << "):\n" << shown;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    pump();
    close(keys[1]);
    close(out[0]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  void Sweep(const Row& row) {
    SCOPED_TRACE(row.what);
    std::string all_shown;
    for (int n = 1; n < 60; ++n) {
      std::vector<PlayerRecord> players = {TestCharacter("Ann", 1), TestCharacter("Brom", 4),
                                           TestCharacter("Grimjaw", 6)};
      PlayerRecord npc = TestCharacter("Ysolde", 2);
      npc.is_npc = 1;
      std::strcpy(npc.real_name, "NPC Ysolde");
      row.board(players, npc);
      WriteBoard(players, npc);
      const Snap before = Read();
      std::string shown;
      const bool stopped = RunStopped(row, n, shown);
      const Snap after = Read();
      SCOPED_TRACE("stopped before write " + std::to_string(n));
      // The record on disk is a whole record of this caller.
      EXPECT_STREQ(after.caller.name, "Grimjaw");
      row.check(before, after, shown.find(row.shown) != std::string::npos);
      if (!stopped) {
        EXPECT_NE(shown.find(row.shown), std::string::npos) << "the scene ran through: " << shown;
        EXPECT_GT(n, 1) << "a paid action writes something";
        return;
      }
    }
    ADD_FAILURE() << "the scene never ran through";
  }

  std::unique_ptr<TempDir> dir_;
};

// The house's gain never passes the caller's loss: no gold is made.
void NoGoldMade(const Snap& before, const Snap& after) {
  const int64_t caller_loss = before.Wealth() - after.Wealth();
  const int64_t ledger_gain = int64_t{after.ledger_gold} - before.ledger_gold;
  const int64_t npc_gain = (int64_t{after.npc.gold} + after.npc.bank) - (int64_t{before.npc.gold} + before.npc.bank);
  EXPECT_GE(caller_loss, 0) << "the caller never ends up richer";
  EXPECT_LE(ledger_gain + npc_gain, caller_loss) << "the house never gains more than the caller paid";
}

// What a purchase buys besides the loss of its gold, as the files show it.
struct Effect {
  std::function<bool(const Snap& before, const Snap& after)> held;  // none: nothing to see
  const char* message = "";  // said when the payment and the effect part
};

// The check of a plain purchase: no gold made, the gold down by `price` or
// not at all, the `effect` on disk exactly when the gold went, and the outcome
// shown only once the payment is on disk (`early`: what a failure of that
// says).
std::function<void(const Snap&, const Snap&, bool)> Purchase(int64_t price, Effect effect = {},
                                                             const char* early = "shown before it was written") {
  return [=](const Snap& b, const Snap& a, bool shown) {
    NoGoldMade(b, a);
    const bool paid = a.caller.gold != b.caller.gold;
    if (effect.held) {
      EXPECT_EQ(paid, effect.held(b, a)) << effect.message;
    }
    if (paid) {
      EXPECT_EQ(b.caller.gold - a.caller.gold, price);
    }
    if (shown) {
      EXPECT_TRUE(paid) << early;
    }
  };
}

// A seed under which the trailer's first menu is followed by a look into the
// ball that ends with her theft, of some gold.
unsigned SeedForTheft() {
  for (unsigned seed = 1;; ++seed) {
    vornas_srand(seed);
    g_rand(5);  // whether the menu offers the robbery
    if (g_rand(4) == 3 && l_rand(6000 / 2) > 0) return seed;
  }
}

TEST_F(PaidSweep, TrailerServices) {
  const Row rows[] = {
      {"quick healing",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].hit_points = 20;  // of 120: 100 points at 60 each
       },
       [] { QuickHeal(0); },
       {},
       "You spent",
       [](const Snap& b, const Snap& a, bool shown) {
         NoGoldMade(b, a);
         const bool paid = a.caller.gold != b.caller.gold;
         EXPECT_EQ(paid, a.caller.hit_points == 120) << "paid exactly when healed";
         if (paid) {
           EXPECT_EQ(b.Wealth() - a.Wealth(), 100 * 6 * 10);
         }
         if (shown) {
           EXPECT_TRUE(paid) << "shown before it was written";
         }
       }},
      {"spying",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},
       [] { Spy(); },
       {{"evermind : ", "Brom\r"}, {"gold pieces (0 Cancels)", "500\r"}},
       "",
       [](const Snap& b, const Snap& a, bool) {
         NoGoldMade(b, a);
         EXPECT_TRUE(a.caller.gold == b.caller.gold || a.caller.gold == b.caller.gold - 500);
       }},
      {"a curse",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].gems = 100;
         p[kCaller].gold = 50000;
       },
       [] { Curse(); },
       {{"uit: ", "Sproule\r"}, {"uit?:", "Brom\r"}, {"summon the demon", "Y"}, {"has not wronged you", " "}},
       "has not wronged you",
       [](const Snap& b, const Snap& a, bool shown) {
         NoGoldMade(b, a);
         const int64_t fee = 6 * 4 * 1000;
         const bool paid = a.caller.gold != b.caller.gold;
         if (paid) {
           EXPECT_EQ(b.caller.gold - a.caller.gold, fee);
           EXPECT_EQ(b.caller.gems - a.caller.gems, 24);
           EXPECT_GT(a.brom_mail, 0u) << "paid for a curse never sent";
         }
         if (shown) {
           EXPECT_TRUE(paid);
           EXPECT_EQ(int64_t{a.ledger_gold} - b.ledger_gold, fee) << "the report came before the ledger";
         }
       }},
      {"an assassination",
       [](std::vector<PlayerRecord>& p, PlayerRecord& npc) {
         p[kCaller].gold = 50000;
         npc.gold = 700;
         npc.gems = 3;
         npc.bank = 900;
       },
       [] { Assasinate(); },
       {{"evermind : ", "Ysolde\r"}, {"Do you wish to assasinate", "Y"}},
       "",  // nothing follows the deed on the screen: the files alone
       [](const Snap& b, const Snap& a, bool) {
         const bool paid = a.caller.gold != b.caller.gold;
         const bool dead = a.npc.dead == kHostYes;
         if (dead) {
           EXPECT_TRUE(paid) << "a free assassination";
         }
         if (paid) {
           EXPECT_EQ(b.caller.gold - a.caller.gold, 2 * 2 * 10000);
         }
         if (!dead) {
           EXPECT_EQ(a.ledger_gold, b.ledger_gold) << "her ledger took a living character's purse";
         }
         EXPECT_LE(int64_t{a.ledger_gold} - b.ledger_gold, 700) << "no purse is paid twice";
       }},
      {"a robbery",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].hit_points = 30000;  // she never catches him
         p[kCaller].max_hit_points = 1;
       },
       [] { VisitGypsy(); },
       {{"", " "}, {"xit the trailer", "R"}, {"successfully took", " "}, {"xit the trailer", "E"}},
       "successfully took",
       [](const Snap& b, const Snap& a, bool shown) {
         const int64_t taken = int64_t{b.ledger_gold} - a.ledger_gold;
         const int64_t gained = a.Wealth() - b.Wealth();
         EXPECT_GE(taken, 0);
         EXPECT_LE(gained, taken) << "the robber never gains more than her ledger lost";
         if (shown) {
           EXPECT_EQ(gained, taken) << "the loot was shown before the record held it";
         }
       }},
      {"her information on the caller",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},
       [] { VisitGypsy(); },
       {{"", " "}, {"xit the trailer", "Y"}, {"(0 cancels)? : ", "100\r"}, {"Player Name", " "}, {"Skills Left", " "}, {"xit the trailer", "E"}},
       "Player Name",
       Purchase(100, {}, "told before the fee was written")},
      {"her crystal ball, knocked over",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) { p[kCaller].gems = 10; },
       [] {
         vornas_srand(SeedForTheft());
         VisitGypsy();
       },
       {{"", " "}, {"xit the trailer", "V"}},
       "pockets feel lighter",
       [](const Snap& b, const Snap& a, bool shown) {
         NoGoldMade(b, a);
         EXPECT_LE(b.caller.gold - a.caller.gold, b.caller.gold / 2);
         EXPECT_LE(a.caller.gems, b.caller.gems);
         if (shown) {
           EXPECT_LT(a.caller.gold, b.caller.gold) << "the theft was told before it was written";
         }
       }},
  };
  for (const Row& row : rows) Sweep(row);
}

TEST_F(PaidSweep, HouseServices) {
  const Row rows[] = {
      {"a drink",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) { p[kCaller].hit_points = 50; },
       [] { GetDrink(); },
       {{"Do you get the drink", "Y"}},
       "That hit the spot",
       Purchase(60, {[](const Snap&, const Snap& a) { return a.caller.hit_points == 62; }, "paid exactly when healed"})},
      {"a deposit with the courier",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},
       [] { Courier(); },
       {{"eturn", "D"}, {"Deposit how many", "100\r"}},
       "certificate of deposit",
       Purchase(100, {[](const Snap& b, const Snap& a) { return a.caller.bank == b.caller.bank + 98; },
                      "the gold left the purse exactly when the bank took it, less the fee"})},
      {"a meal",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) { p[kCaller].hit_points = 50; },
       [] { OrderMeal(); },
       {{"Do you get the meal", "Y"}},
       "That hit the spot",
       Purchase(6 * 50, {[](const Snap&, const Snap& a) { return a.caller.hit_points == 110; }, "paid exactly when fed"})},
      {"a paid dance",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},  // charm 11: a dance costs 1100
       [] { Dance(); },
       {{"pay for the dance", "Y"}},
       "enchanted melody",
       Purchase(11 * 100,
                {[](const Snap& b, const Snap& a) { return a.caller.charm == b.caller.charm + 1; }, "paid exactly when charmed"})},
      {"a room for the night",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) { p[kCaller].gold = 200000; },
       [] { PayForRoom(0); },
       {{"Do you agree", "Y"}},
       "A fine decision",
       Purchase(6 * 6 * 5000, {}, "the room was given before it was paid on disk")},
      {"a tip for the dancer",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},
       [] { TipDancer(); },
       {{"give the dancer? ", "100\r"}},
       "Thanks for the tip",
       Purchase(100, {}, "the dancer thanked him before the tip was written")},
  };
  for (const Row& row : rows) Sweep(row);
}

// What the shady figure buys: the goods leave the pack on disk before his gold
// reaches the purse, so a node killed between the two writes loses the goods,
// never sells them twice; the fairy's price reaches the purse whole or not at
// all.
TEST_F(PaidSweep, ShadyFigureSales) {
  // The goods in slot 4 sold for level x level x 100.
  const auto goods = [](const char* what, int16_t item, const char* line, const char* key) {
    return Row{what,
               [item](std::vector<PlayerRecord>& p, PlayerRecord&) {
                 p[kCaller].item_ids[4] = item;
                 p[kCaller].item_ids[9] = item;  // a second lot stays
               },
               [] { ShadyFigure(); },
               {{line, key}, {"Do you agree", "Y"}, {"splendid bargain", " "}, {"uietly slip away", "Q"}},
               "splendid bargain",
               [item](const Snap& b, const Snap& a, bool shown) {
                 const int64_t gained = a.Wealth() - b.Wealth();
                 const bool sold = a.caller.item_ids[4] == 0;
                 EXPECT_TRUE(gained == 0 || gained == 6 * 6 * 100) << gained;
                 EXPECT_EQ(a.caller.item_ids[9], item) << "only the first lot is sold";
                 if (gained > 0) {
                   EXPECT_TRUE(sold) << "paid for goods still in the pack";
                 }
                 if (shown) {
                   EXPECT_TRUE(sold) << "shown before it was written";
                   EXPECT_GT(gained, 0) << "shown before it was written";
                 }
               }};
  };
  const Row rows[] = {
      goods("the stolen silverware", ITEM_SILVERWARE, "ell your stolen silverware", "S"),
      goods("the stolen flowers", ITEM_FLOWERS, "ive him the stolen flowers", "G"),
      {"the fairy",
       [](std::vector<PlayerRecord>&, PlayerRecord&) {},
       [] {
         yolm.fairy = 1;
         ShadyFigure();
       },
       {{"sk if he wants your fairy", "A"}, {"Do you agree", "Y"}, {"wooden cage", " "}, {"uietly slip away", "Q"}},
       "wooden cage",
       [](const Snap& b, const Snap& a, bool shown) {
         const int64_t gained = a.Wealth() - b.Wealth();
         EXPECT_TRUE(gained == 0 || gained == 6 * 6 * 5000) << gained;
         if (shown) {
           EXPECT_GT(gained, 0) << "shown before it was written";
         }
       }},
  };
  for (const Row& row : rows) Sweep(row);
}

// Flowers given away for something: they are gone from the pack on disk
// before what they bought (the companion's bargain night, the old woman's
// blessing) is, so a node stopped between the two writes never keeps both.
TEST_F(PaidSweep, FlowersGiven) {
  const Row rows[] = {
      {"the companion's bargain for flowers",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].gold = 100000;
         p[kCaller].item_ids[4] = ITEM_FLOWERS;
       },
       [] { GiveGirlFlowers(4); },
       {{"Do you agree", "Y"}, {"worth the risk", " "}},
       "worth the risk",
       [](const Snap& b, const Snap& a, bool shown) {
         NoGoldMade(b, a);
         const int64_t paid = b.Wealth() - a.Wealth();
         const bool given = a.caller.item_ids[4] == 0;
         EXPECT_TRUE(paid == 0 || paid == 6 * 1250 * 6) << paid;
         if (paid > 0) {
           EXPECT_TRUE(given) << "paid and kept the flowers";
         }
         if (shown) {
           EXPECT_GT(paid, 0) << "shown before it was written";
         }
       }},
      {"flowers for the old woman",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) { p[kCaller].item_ids[4] = ITEM_FLOWERS; },
       [] { Title(); },
       {{"ourney back", "J"}, {"give her your flowers", "Y"}, {"continue your journey", " "}},
       "continue your journey",
       [](const Snap& b, const Snap& a, bool shown) {
         const bool blessed = a.caller.charm == b.caller.charm + 1;
         const bool given = a.caller.item_ids[4] == 0;
         EXPECT_TRUE(blessed || a.caller.charm == b.caller.charm);
         if (blessed) {
           EXPECT_TRUE(given) << "charmed and kept the flowers";
         }
         if (shown) {
           EXPECT_TRUE(blessed) << "shown before it was written";
         }
       }},
  };
  for (const Row& row : rows) Sweep(row);
}

// The check of a healing the pack pays for: no gold made, no healing while
// `what` is still in the pack (`used_up` reads the caller's record after),
// and the healing shown only once both are on disk.
std::function<void(const Snap&, const Snap&, bool)> HealedByThePack(
    const char* what, std::function<bool(const PlayerRecord& after)> used_up) {
  return [=](const Snap& b, const Snap& a, bool shown) {
    NoGoldMade(b, a);
    const bool used = used_up(a.caller);
    if (a.caller.hit_points > b.caller.hit_points) {
      EXPECT_TRUE(used) << "healed by " << what << " still in the pack";
    }
    if (shown) {
      EXPECT_TRUE(used) << "shown before it was written";
      EXPECT_GT(a.caller.hit_points, b.caller.hit_points) << "shown before it was written";
    }
  };
}

// What the pack pays for: the item is gone on disk before its effect is, so a
// node killed between the two writes never heals for free.
TEST_F(PaidSweep, PackUse) {
  const Row rows[] = {
      {"a healing potion drunk",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].hit_points = 20;
         p[kCaller].item_ids[0] = ITEM_HEALING_POTION;
         p[kCaller].item_counts[0] = 1;
       },
       [] { DropInventory(0, 0, 0); },
       {{"to Return", "1"}, {"Use which item", "A"}, {"drain the bottle", " "}, {"to Return", "\r"}},
       "drain the bottle",
       HealedByThePack("a potion", [](const PlayerRecord& after) { return after.item_ids[0] == 0; })},
      {"a healing spell cast",
       [](std::vector<PlayerRecord>& p, PlayerRecord&) {
         p[kCaller].hit_points = 20;
         p[kCaller].item_ids[0] = ReagentItem('E');
         p[kCaller].item_counts[0] = 1;
         p[kCaller].item_ids[1] = ReagentItem('D');
         p[kCaller].item_counts[1] = 1;
       },
       [] { CastSpell(); },
       {{"Cancels", "ED\r"}, {"succesfully cast", " "}},
       "succesfully cast",
       HealedByThePack("reagents", [](const PlayerRecord& after) {
         for (int s = 0; s < INVENTORY_SLOTS; ++s) {
           if (after.item_ids[s] == ReagentItem('E') || after.item_ids[s] == ReagentItem('D')) return false;
         }
         return true;
       })},
  };
  for (const Row& row : rows) Sweep(row);
}

// A write that fails is told, and nothing is charged for what was not done:
// a curse whose mail cannot be written (the disk is full) costs no fee and
// pays the ledger nothing; a deposit whose record cannot be written leaves the
// gold where it was, and Cordelia does not say she took it.
TEST_F(PaidSweep, AFailedWriteChargesNothing) {
  std::vector<PlayerRecord> players = {TestCharacter("Ann", 1), TestCharacter("Brom", 4), TestCharacter("Grimjaw", 6)};
  players[kCaller].gold = 50000;
  players[kCaller].gems = 100;
  PlayerRecord npc = TestCharacter("Ysolde", 2);
  npc.is_npc = 1;
  const Row rows[] = {
      {"a curse on a full disk", nullptr,
       [] {
         FileSizeLimit full(4000);  // the mail file is that long already
         Curse();
       },
       {{"uit: ", "Sproule\r"}, {"uit?:", "Brom\r"}, {"summon the demon", "Y"}},
       "could not reach",
       nullptr},
      {"a deposit whose record cannot be written", nullptr,
       [] {
         const std::string file = std::string(od_control.info_path) + "PLAYER.DAT";
         const std::string away = file + ".away";
         std::rename(file.c_str(), away.c_str());  // the host game's file is gone mid-visit
         Courier();
         std::rename(away.c_str(), file.c_str());
         WritePlayerInfo(player, player.account, kPlayerFile);  // the caller as memory holds him now
       },
       {{"eturn", "D"}, {"Deposit how many", "100\r"}},
       "could not be written",
       nullptr},
      {"a robbery whose ledger cannot be written", nullptr,
       [] {
         const std::string ledger = std::string(doorpath) + "GYPSY.DAT";
         const std::string away = ledger + ".away";
         EditSettings().nodes = 2;
         std::string handle(21, '\0');  // Brom sits in the Kordrum on node 2, to be told
         handle.replace(0, 4, "Brom");
         WriteWholeFile(std::string(doorpath) + "INCHAT.2", handle);
         std::rename(ledger.c_str(), away.c_str());
         mkdir(ledger.c_str(), 0755);  // no file to take her gold from
         player.hit_points = 30000;    // she never catches him
         player.max_hit_points = 1;
         VisitGypsy();
         rmdir(ledger.c_str());
         std::rename(away.c_str(), ledger.c_str());
       },
       {{"", " "}, {"xit the trailer", "R"}, {"GYPSY.DAT", " "}, {"xit the trailer", "E"}},
       "GYPSY.DAT",
       nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBoard(players, npc);
    WriteWholeFile(File("MAIL1.DAT"), std::string(4000, 'x'));
    const Snap before = Read();
    std::string shown;
    EXPECT_FALSE(RunStopped(row, 0, shown)) << shown;
    const Snap after = Read();
    EXPECT_NE(shown.find(row.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find("has returned from cursing"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("certificate of deposit"), std::string::npos) << shown;
    EXPECT_EQ(after.caller.gold, before.caller.gold);
    EXPECT_EQ(after.caller.bank, before.caller.bank);
    EXPECT_EQ(after.caller.gems, before.caller.gems);
    EXPECT_EQ(after.ledger_gold, before.ledger_gold);
    EXPECT_EQ(after.ledger_gems, before.ledger_gems);
    EXPECT_EQ(after.brom_mail, 4000u);
    EXPECT_EQ(ReadWholeFile(File("CHAT.2")).find("successfully"), std::string::npos)
        << "other callers were told of a deed that was not done";
    std::remove(File("CHAT.2").c_str());
    std::remove(File("INCHAT.2").c_str());
  }
}

}  // namespace
