// Fights and deaths that end the visit, through the reference terminal: a
// driver runs AttackOpponent or the death check for a caller on a temporary
// board; its marker line, the screen and PLAYER.DAT are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "combat_files.h"
#include "common/board.h"
#include "common/screen_text.h"

namespace {

// A number after `key` in the driver's marker line.
long Marker(const std::string& out, const std::string& key) {
  // rfind takes the last occurrence, so a later marker line wins over any earlier text. The parse
  // starts just past the '=', so "GOLD=127 EXP=509" gives 127. A missing key gives -999999, which
  // fails any check that expects a real value. "RES=" is not found inside "RESULT=", so the two
  // keys do not collide.
  const size_t at = out.rfind(key + "=");
  if (at == std::string::npos) return -999999;
  return std::strtol(out.c_str() + at + key.size() + 1, nullptr, 10);
}

// Each test writes its own PLAYER.DAT and item file into the board directory, starts the combat
// driver on it in the reference terminal, and reads back the marker line and the stored records.
class FightTest : public BoardTest {
 protected:
  // Record 0 is the caller and record 1 the opponent, the order the driver reads them in. The item
  // file lets pack items such as the healing potion show their names and descriptions.
  void Board(const PlayerRecord& caller, const PlayerRecord& enemy) {
    WriteRecords("PLAYER.DAT", {caller, enemy});
    WriteWholeFile(file("SPECIAL.DAT"), EncodedItems(SpecialItems()));
  }
  PlayerRecord Stored(int account) { return BoardTest::Stored("PLAYER.DAT", account); }

  // The driver takes the directory first and then options before the mode, so callers must put any
  // "--" options ahead of the mode word in `args`.
  Terminal& Start(std::vector<std::string> args) {
    Terminal::Options options;
    options.argv = {COMBAT_DRIVER, dir_.path()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    return BoardTest::Start(options);
  }

  // Plays until `done` shows: each new fight menu gets the next command of
  // `commands` (the last one repeats), each new pause or death prompt a key,
  // and so does a long wait without a prompt.
  // A menu key can be thrown away when it arrives before the menu looks, so
  // it is typed again while the screen waits.  The whole output, plain.
  std::string Play(Terminal& t, const std::string& commands, const std::string& done,
                   char answer = ' ') {
    // Raw output only grows, so these counts only rise; a count above the one last seen means a
    // new menu or pause has appeared and is owed exactly one key.
    int menus = 0, pauses = 0;
    size_t next = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto last_key = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string out = WithoutEscapes(t.raw());
      if (out.find(done) != std::string::npos) return out;
      const int m = CountOf(out, "Your command");
      const int p = CountOf(out, "Press any key") + CountOf(out, "(Y/n)?") +
                    CountOf(out, "< Press any key");
      const auto now = std::chrono::steady_clock::now();
      if (m > menus) {
        menus = m;
        // Past the end of `commands` the last one repeats: with "UA" the first menu gets U and
        // every later menu gets A.
        t.type(std::string(1, commands[next < commands.size() ? next : commands.size() - 1]));
        ++next;
        last_key = now;
      } else if (p > pauses) {
        pauses = p;
        t.type(std::string(1, answer));
        last_key = now;
      } else if (menus > 0 && now - last_key > std::chrono::milliseconds(300) &&
                 out.rfind("Your command") > out.rfind("\n\r\n\r   ")) {
        // `next` is at least 1 here because a menu has already been answered, so next - 1 is the
        // command that menu was given.
        t.type(std::string(1, commands[(next - 1) < commands.size() ? next - 1 : commands.size() - 1]));
        last_key = now;
      } else if (now - last_key > std::chrono::milliseconds(800)) {
        t.type(std::string(1, answer));  // a wait without a prompt: the death picture
        last_key = now;
      }
      // Waits up to 30 ms for more output before looking again.
      t.pump(30);
    }
    ADD_FAILURE() << "no " << done << "; output so far:\n" << WithoutEscapes(t.raw());
    return WithoutEscapes(t.raw());
  }

  // Types `key` every 150 ms until `done` shows (the death picture waits for
  // a key without a prompt); the whole output, plain.
  std::string Hammer(Terminal& t, char key, const std::string& done) {
    // 200 rounds of up to 150 ms bound the wait at about 30 seconds; the loop also ends early if
    // the driver has exited.
    for (int i = 0; i < 200; ++i) {
      if (t.wait_for_raw(done, 150)) return WithoutEscapes(t.raw());
      if (!t.running()) break;
      t.type(std::string(1, key));
    }
    ADD_FAILURE() << "no " << done << "; output so far:\n" << WithoutEscapes(t.raw());
    return WithoutEscapes(t.raw());
  }

};

// With strength and defence at 1000 against WeakFoe, the caller wins, and the tests that use it
// expect RESULT=1.
PlayerRecord StrongCaller() {
  PlayerRecord c = DriverCharacter("Hero");
  c.strength = 1000;
  c.defense = 1000;
  c.gold = 50;
  c.experience = 500;
  c.gems = 2;
  return c;
}

// The numbers are chosen so the pay is easy to trace: 77 gold and 95 experience, of which the
// winner gets 95 / 10 = 9, and one gem.
PlayerRecord WeakFoe() {
  PlayerRecord f = DriverCharacter("Foe");
  f.hit_points = 5;
  f.strength = 10;
  f.defense = 0;
  f.gold = 77;
  f.experience = 95;
  f.gems = 1;
  return f;
}

// "made-up" reads record 1 and forgets its slot, while "loaded" uses LoadOpponent. Only the loaded
// one is written back after it dies: dead 5, gold 0, gems 0, and experience 95 - 9 = 86.
TEST_F(FightTest, VictoryPaysTheCallerAndWritesBackOnlyALoadedOpponent) {
  for (const char* how : {"made-up", "loaded"}) {
    Board(StrongCaller(), WeakFoe());
    std::vector<std::string> args = {"fight", "0", "0"};
    if (std::string(how) == "loaded") args.push_back("loaded");
    Terminal& t = Start(args);
    const std::string out = Play(t, "A", "RESULT=");
    // Play returns as soon as "RESULT=" shows, which can be before the rest of the marker line
    // arrives, so the test waits for its last field.
    EXPECT_TRUE(t.wait_for_raw("GEMS=", 3000));
    const std::string all = WithoutEscapes(t.raw());
    EXPECT_EQ(Marker(all, "RESULT"), 1) << how;
    EXPECT_EQ(Marker(all, "GOLD"), 50 + 77);
    EXPECT_EQ(Marker(all, "EXP"), 500 + 9);
    EXPECT_EQ(Marker(all, "GEMS"), 3);
    EXPECT_NE(all.find("You have killed Foe!"), std::string::npos);
    EXPECT_NE(all.find("You find a Gem!"), std::string::npos);
    EXPECT_NE(all.find("You receive 77 gold and 9 experience!"), std::string::npos);
    EXPECT_EQ(t.wait_exit(), 0);
    const PlayerRecord stored = Stored(1);
    if (std::string(how) == "loaded") {
      EXPECT_EQ(stored.dead, 5);
      EXPECT_EQ(stored.gold, 0);
      EXPECT_EQ(stored.experience, 86);
      EXPECT_EQ(stored.gems, 0);
    } else {
      EXPECT_EQ(stored.dead, 0) << "a made-up opponent is never written";
      EXPECT_EQ(stored.gold, 77);
    }
  }
}

// FIRST=1 across twelve seeds. Requiring between 2 and 10 surprises shows that both outcomes occur
// without tying the test to one random sequence.
TEST_F(FightTest, TheEnemyStrikesFirstAboutHalfTheTimeWithRangeOne) {
  int surprised = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    Board(StrongCaller(), WeakFoe());
    Terminal& t = Start({"--seed", std::to_string(seed), "fight", "1", "0"});
    const std::string out = Play(t, "A", "RESULT=");
    surprised += out.find("You are surprised by Foe!!") != std::string::npos;
    EXPECT_EQ(t.wait_exit(), 0);
  }
  EXPECT_GE(surprised, 2);
  EXPECT_LE(surprised, 10);
}

// The foe has 30000 hit points and cannot die within 24 blows; 24 attacks are followed by R to
// run, so the fight ends with RESULT=-1.
TEST_F(FightTest, BlowsPowerMovesAndRunningAway) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.strength = 10;  // hits 8..12, 16..24 with a power move
  caller.defense = 0;
  PlayerRecord foe = WeakFoe();
  foe.hit_points = 30000;
  foe.strength = 0;      // never hits back
  Board(caller, foe);
  Terminal& t = Start({"--seed", "4", "fight", "0", "0"});
  const std::string out = Play(t, std::string(24, 'A') + "R", "RESULT=");
  EXPECT_TRUE(t.wait_for_raw("ENEMY=", 3000));
  const std::string all = WithoutEscapes(t.raw());
  EXPECT_EQ(Marker(all, "RESULT"), -1);
  EXPECT_EQ(Marker(all, "HP"), 30);
  long dealt = 0;
  int power = 0;
  // A power move counts for a hit only if its banner comes after the last menu prompt before that
  // hit. The offset 16 is the length of "You hit Foe for ". The sum of all blows must equal 30000
  // minus the foe's remaining hit points.
  for (size_t at = all.find("You hit Foe for "); at != std::string::npos;
       at = all.find("You hit Foe for ", at + 1)) {
    const long d = std::strtol(all.c_str() + at + 16, nullptr, 10);
    const bool doubled = all.rfind("*** POWER MOVE ***", at) != std::string::npos &&
                         all.rfind("*** POWER MOVE ***", at) > all.rfind("Your command", at);
    power += doubled;
    EXPECT_GE(d, doubled ? 16 : 8);
    EXPECT_LE(d, doubled ? 24 : 12);
    dealt += d;
  }
  EXPECT_GE(power, 1) << "seed 4 brings a power move within 24 blows";
  EXPECT_EQ(Marker(all, "ENEMY"), 30000 - dealt);
  EXPECT_NE(all.find("Foe misses you Completely!"), std::string::npos);
  EXPECT_TRUE(all.find("You escape with your life...") != std::string::npos ||
              all.find("Foe missed you!") != std::string::npos);
}

// A potion of id -6 with one use sits in slot 2. The foe would kill with any blow, so RESULT=1
// with more than 5 HP shows that the potion's turn gave the foe no attack.
TEST_F(FightTest, APotionHealsWithoutABlowAndItsLineGoesWithTheLastOne) {
  PlayerRecord caller = StrongCaller();
  caller.hit_points = 5;
  caller.max_hit_points = 400;
  PlayerRecord foe = WeakFoe();
  foe.strength = 30000;  // would kill at once if it struck
  Board(caller, foe);
  Terminal& t = Start({"--item", "2:-6:1", "fight", "0", "0"});
  // Use the potion, then run: the menu after the potion has no U line.
  const std::string out = Play(t, "UA", "RESULT=");
  const std::string all = WithoutEscapes(t.raw());
  EXPECT_EQ(Marker(all, "RESULT"), 1);
  EXPECT_GT(Marker(all, "HP"), 5) << "healed, and never struck";
  const size_t first_menu = all.find("You are fighting");
  const size_t last_menu = all.rfind("You are fighting");
  ASSERT_NE(first_menu, last_menu);
  // The text omits the menu line's first letter, and only the first menu may contain it because
  // the potion's single use is gone afterwards.
  EXPECT_NE(all.find("se a healing potion", first_menu), std::string::npos);
  EXPECT_EQ(all.find("se a healing potion", last_menu), std::string::npos);
}

// With 0 hit points, the 'N' refusal ends the visit. The pouch of 400 gold is lost, experience
// drops from 1000 to 900, and the bank is untouched.
TEST_F(FightTest, DeathRefusedEndsTheVisitWithThePouchTaken) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.gold = 400;
  caller.experience = 1000;
  caller.bank = 999999;
  caller.hit_points = 0;
  Board(caller, WeakFoe());
  // Somebody plays on node 2: the death is announced to him.
  WriteWholeFile(dir_.file("KWO_IGMS.2"), std::string("Other") + std::string(58, '\0'));
  Terminal& t = Start({"--nodes", "2", "alive"});
  Hammer(t, 'N', "EXITED");
  EXPECT_EQ(t.wait_exit(), 0);
  const PlayerRecord stored = Stored(0);
  EXPECT_EQ(stored.dead, 5);
  EXPECT_EQ(stored.gold, 0);
  EXPECT_EQ(stored.experience, 900);
  EXPECT_EQ(stored.bank, 999999);
  EXPECT_EQ(Marker(WithoutEscapes(t.raw()), "RES"), 0) << "a refusal uses no resurrection";
  const std::string log = ReadWholeFile(dir_.file("DRIVER.LOG"));
  EXPECT_NE(log.find("Exiting with errorlevel 0 (the caller was killed and Minerva did not raise him)"),
            std::string::npos) << log;
  const std::string queue = ReadWholeFile(dir_.file("ACTION.2"));
  EXPECT_NE(queue.find("Hero"), std::string::npos);
  EXPECT_NE(queue.find("has been `bright red`killed!!"), std::string::npos);
}

// The driver allows 3 resurrections, so --resurrections 3 leaves none. Even with --fairy set, no
// fairy text may appear.
TEST_F(FightTest, NoResurrectionLeftMeansNoFairyEither) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.hit_points = -3;
  caller.gold = 10;
  Board(caller, WeakFoe());
  Terminal& t = Start({"--fairy", "--resurrections", "3", "alive"});
  const std::string out = Hammer(t, ' ', "EXITED");
  EXPECT_NE(out.find("There is no-one to save you this time."), std::string::npos);
  EXPECT_EQ(out.find("fairy"), std::string::npos);
  EXPECT_EQ(t.wait_exit(), 0);
  const std::string log = ReadWholeFile(dir_.file("DRIVER.LOG"));
  EXPECT_NE(log.find("Exiting with errorlevel 0 (the caller was killed with no resurrection left "
                     "today)"),
            std::string::npos) << log;
  EXPECT_EQ(Stored(0).dead, 5);
  EXPECT_EQ(Stored(0).gold, 0);
}

// G needs at least 3 gems and the bank holds only 10, so Minerva's payment fails. The resurrection
// is still counted (RES=1) and the gems stay at 2.
TEST_F(FightTest, AFailedPaymentUsesAResurrectionAndEndsTheVisit) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.hit_points = 0;
  caller.bank = 10;
  caller.gems = 2;  // G with fewer than 3 gems fails
  Board(caller, WeakFoe());
  Terminal& t = Start({"alive"});
  const std::string out = Hammer(t, 'G', "EXITED");
  EXPECT_NE(out.find("You do not have enough gold for me"), std::string::npos);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(Stored(0).dead, 5);
  EXPECT_EQ(Marker(WithoutEscapes(t.raw()), "RES"), 1);
  EXPECT_EQ(Stored(0).gems, 2);
}

// The --cry text contains % signs to show that it is printed as text and not used as a format.
// Kind -7 fights record 1. The fairy restores the caller to max_hit_points 90, and only one menu
// is shown.
TEST_F(FightTest, AFallSavedByTheFairyReturnsZeroAndTheFightIsOver) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.strength = 1;
  caller.defense = 0;
  caller.hit_points = 20;
  caller.max_hit_points = 90;
  PlayerRecord foe = WeakFoe();
  foe.strength = 30000;  // every blow kills
  foe.hit_points = 500;
  Board(caller, foe);
  Terminal& t = Start({"--fairy", "--cry", "Foe laughs at %s and %d.", "fight", "0", "-7"});
  const std::string out = Play(t, "A", "RESULT=");
  EXPECT_NE(out.find("Foe laughs at %s and %d."), std::string::npos) << "a cry is text, not a format";
  EXPECT_NE(out.find("The fairy is getting away!"), std::string::npos);
  EXPECT_EQ(t.wait_exit(), 0);
  const std::string all = WithoutEscapes(t.raw());
  EXPECT_EQ(Marker(all, "RESULT"), 0);
  EXPECT_EQ(Marker(all, "HP"), 90);
  EXPECT_EQ(CountOf(all, "Your command"), 1) << "no turn after the fall";
}

// D describes the monster before A attacks it. Kind 1 uses the default monster Bekkah, so record 1
// is never touched.
TEST_F(FightTest, AMonsterIsDescribedAndDiesWithItsOwnLine) {
  Board(StrongCaller(), WeakFoe());
  Terminal& t = Start({"fight", "0", "1"});
  const std::string out = Play(t, "DA", "RESULT=");
  EXPECT_NE(out.find("There is not much known about the creature you are battling."),
            std::string::npos);
  EXPECT_NE(out.find("The monster curls up and dies..."), std::string::npos);
  EXPECT_NE(out.find("You have killed Bekkah!"), std::string::npos);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(Marker(WithoutEscapes(t.raw()), "RESULT"), 1);
  EXPECT_EQ(Stored(1).dead, 0) << "a monster fight writes no record";
}

// Slot 0 holds a potion with one use and slot 1 item -14 with 0 uses. Keys are retyped until their
// screen appears because one can be dropped before the screen reads it.
TEST_F(FightTest, ThePackViewsAnItemAndUsesItToItsLastUse) {
  PlayerRecord caller = DriverCharacter("Hero");
  caller.hit_points = 5;
  caller.max_hit_points = 400;
  Board(caller, WeakFoe());
  Terminal& t = Start({"--item", "0:-6:1", "--item", "1:-14:0", "pack"});
  ASSERT_TRUE(t.wait_for("Press <Enter> to Return")) << t.screen_text();
  EXPECT_NE(t.screen_text().find("A) Healing Potion"), std::string::npos) << t.screen_text();
  // View slot A: the window of the description over the picture.
  for (int i = 0; i < 20 && !t.wait_for("You see before you...", 300); ++i) t.type("a");
  ASSERT_TRUE(t.wait_for("A fine Healing Potion."));
  EXPECT_EQ(t.cell(2, 7).text, "A") << t.row(2);
  EXPECT_EQ(t.cell(2, 8).text, " ") << t.row(2);
  t.clear_raw();
  t.type(" ");
  ASSERT_TRUE(t.wait_for("Press <Enter> to Return"));
  // Use it: 1, then the slot's letter; the last use empties the slot.
  for (int i = 0; i < 20 && !t.wait_for("Use which item", 300); ++i) t.type("1");
  for (int i = 0; i < 20 && !t.wait_for("The Healing Potion is gone.", 300); ++i) t.type("a");
  t.type(" ");
  ASSERT_TRUE(t.wait_for("A) Empty")) << t.screen_text();
  EXPECT_EQ(t.screen_text().find("Healing Potion"), std::string::npos);
  for (int i = 0; i < 20 && !t.wait_for_raw("SLOTS=", 300); ++i) t.type("\r");
  EXPECT_EQ(t.wait_exit(), 0);
  const std::string all = WithoutEscapes(t.raw());
  EXPECT_GT(Marker(all, "HP"), 5);
  // Slots() skips slots whose id is 0, so the emptied slot 0 drops out and only slot 1 remains,
  // still with 0 uses.
  EXPECT_NE(all.find("SLOTS=-14:0"), std::string::npos) << "the flowers stay";
}

}  // namespace
