// The boardinghouse's purchases under the crash sweep and the hang-up check
// (tests/common/crash_sweep.h): each is played through the terminal in the
// house driver, stopped dead at every write in turn, and the money on disk
// must be what the caller was shown (or all as before).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/crash_sweep.h"
#include "common/records.h"
#include "common/temp_dir.h"
#include "common/test_character.h"

using namespace sweep;

namespace {

const std::string kPause = "Press any key to continue";

// The caller (record 0, level 5) with 1000 gold, 500 in the bank and hit
// points to heal, and the screen archives.
void Board(const std::string& dir) {
  for (const char* archive : {"VORNANS.ART", "VORNASC.ART"}) {
    WriteWholeFile(dir + "/" + archive, ReadWholeFile(std::string(MODULE_DIR) + "/" + archive));
  }
  PlayerRecord hero = TestCharacter("Hero", 5);
  hero.gold = 1000;
  hero.bank = 500;
  hero.hit_points = 10;
  WriteWholeFile(dir + "/PLAYER.DAT", EncodedRecords({hero}));
  WriteWholeFile(dir + "/PLAYERS.INV", EncodedSideRecords({hero}));
}

// Out of the lobby and the driver, once the purchase was shown.
void LeaveTheHouse(Terminal& t) {
  if (!PressUntil(t, "L", "OUTSIDE")) return;
  PressUntil(t, "x", "DONE");
}

// At the table, the question of `key`'s purchase answered yes.
bool OrderAtTheTable(Terminal& t, const std::string& key, const std::string& question) {
  if (!WaitCount(t, "L)eave", 1) || !PressUntil(t, "G", "R)eturn to the lobby")) return false;
  if (!PressUntil(t, key, question)) return false;
  t.type("Y");
  return true;
}

// Served, past its pause, back to the lobby and out.
Shown Served(Terminal& t, int64_t price) {
  Shown shown;
  if (!WaitCount(t, "That hit the spot", 1)) return shown;
  shown.result = true;
  shown.caller = -price;
  if (!WaitCount(t, kPause, 1) || !PressUntil(t, " ", "R)eturn to the lobby", 2)) return shown;
  if (!PressUntil(t, "R", "L)eave", 2)) return shown;
  LeaveTheHouse(t);
  return shown;
}

Shown PlayDrink(Terminal& t) {
  if (!OrderAtTheTable(t, "G", "Do you get the drink")) return {};
  return Served(t, 5 * 10);
}

Shown PlayMeal(Terminal& t) {
  if (!OrderAtTheTable(t, "O", "Do you get the meal")) return {};
  return Served(t, 5 * 50);
}

Shown PlayDeposit(Terminal& t) {
  Shown shown;
  if (!WaitCount(t, "L)eave", 1) || !PressUntil(t, "P", "eposit gold in the YOLM bank")) return shown;
  t.type("D");
  if (!WaitCount(t, "Deposit how many", 1)) return shown;
  t.type("100\r");
  if (!WaitCount(t, "certificate of deposit", 1)) return shown;
  shown.result = true;
  shown.caller = -2;  // 100 leaves the pouch, 98 reach the bank
  if (!WaitCount(t, kPause, 1) || !PressUntil(t, " ", "L)eave", 2)) return shown;
  LeaveTheHouse(t);
  return shown;
}

PaidAction Purchase(const char* name, Shown (*play)(Terminal&), const char* show_starts) {
  PaidAction a;
  a.name = name;
  a.driver = HOUSE_DRIVER;
  a.args = {"--plain", "--account", "0"};
  a.make_board = Board;
  a.play = play;
  a.show_starts = show_starts;
  return a;
}

std::vector<PaidAction> HouseActions() {
  return {
      Purchase("drink", PlayDrink, "That hit the spot"),
      Purchase("meal", PlayMeal, "That hit the spot"),
      Purchase("courier deposit", PlayDeposit, "certificate of deposit"),
  };
}

class HouseSweep : public ::testing::TestWithParam<PaidAction> {};

TEST_P(HouseSweep, CrashAtAnyWriteKeepsWhatWasShown) { SweepCrashes(GetParam()); }

TEST_P(HouseSweep, HangUpDuringTheShowEqualsWatching) { CheckHangUpEqualsWatching(GetParam()); }

INSTANTIATE_TEST_SUITE_P(House, HouseSweep, ::testing::ValuesIn(HouseActions()), CaseName());

}  // namespace
