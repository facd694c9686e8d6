// The games of chance under the crash sweep and the hang-up check: each game
// is played through the terminal, stopped dead at every write in turn, and
// the money on disk must be what the caller was shown (or all as before).
//
// The table of paid actions: each row is a game with its board and the
// script that plays one round.  Purchases and services elsewhere add rows of
// their own in their folder's tests, with the same harness
// (tests/common/crash_sweep.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/crash_sweep.h"
#include "common/temp_dir.h"
#include "common/test_character.h"
#include "games/cock_rules.h"
#include "host/record_codec.h"

using namespace sweep;

namespace {

const std::string kPause = "Press any key to continue";
// Backspaces before an amount: a digit typed again for a menu key that had
// already been taken lands in the amount's line and is erased.
const std::string kErase = "\b\b\b";

void WriteRecords(const std::string& path, const std::vector<PlayerRecord>& records) {
  std::string bytes;
  for (const PlayerRecord& r : records) {
    uint8_t encoded[FULL_RECORD_SIZE];
    encode_full_record(r, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), sizeof encoded);
  }
  WriteWholeFile(path, bytes);
}

PlayerRecord Someone(const char* name, int32_t gold, int32_t bank) {
  PlayerRecord r = TestCharacter(name, 5);
  r.gold = gold;
  r.bank = bank;
  return r;
}

// The caller with 1000 gold and 500 in the bank, the screen archives, and
// three well-off non-player characters.
void Board(const std::string& dir) {
  for (const char* archive : {"VORNANS.ART", "VORNASC.ART"}) {
    WriteWholeFile(dir + "/" + archive, ReadWholeFile(std::string(MODULE_DIR) + "/" + archive));
  }
  WriteRecords(dir + "/PLAYER.DAT", {Someone("Hero", 1000, 500)});
  WriteRecords(dir + "/NPC.DAT", {Someone("Brakka", 5000, 10000), Someone("Oswin", 5000, 10000),
                                  Someone("Tilde", 5000, 10000)});
}

// The number after `prefix` in the output, or -1.
long NumberAfter(const Terminal& t, const std::string& prefix) {
  const std::string text = PlainOutput(t);
  const size_t at = text.find(prefix);
  long n = -1;
  if (at != std::string::npos) std::sscanf(text.c_str() + at + prefix.size(), "%ld", &n);
  return n;
}

Shown PlayKeno(Terminal& t) {
  Shown shown;
  if (!WaitCount(t, "Would you like instructions", 1)) return shown;
  if (!PressUntil(t, "n", "gold would you like to bet?")) return shown;
  t.type("100\r");
  for (int pick = 1; pick <= 8; ++pick) {
    if (!WaitCount(t, "Enter lucky number #" + std::to_string(pick), 1)) return shown;
    t.type(std::to_string(9 * pick) + "\r");
  }
  if (!WaitCount(t, kPause, 1)) return shown;
  t.type(" ");
  if (!WaitCount(t, " gold.", 1)) return shown;
  shown.result = true;
  shown.caller = NumberAfter(t, "matches and won ") - 100;
  if (!WaitCount(t, kPause, 2)) return shown;
  t.type(" ");
  if (!WaitCount(t, "buy another card", 1)) return shown;
  PressUntil(t, "n", "DONE");
  return shown;
}

Shown PlayChuckALuck(Terminal& t) {
  Shown shown;
  if (!WaitCount(t, "Do I need to explain my game", 1)) return shown;
  t.type("n");
  if (!WaitCount(t, "gold in the box: ", 1)) return shown;
  t.type("100\r");
  if (!WaitCount(t, "Which number will you choose", 1)) return shown;
  t.type("3");
  if (!PressUntil(t, " ", "After several seconds of shaking")) return shown;
  if (!WaitCount(t, "you expectantly.", 1)) return shown;
  shown.result = true;
  const long won = NumberAfter(t, "you have won ");
  shown.caller = won >= 0 ? won : -100;
  if (!WaitCount(t, "Do you wish to try again", 1)) return shown;
  t.type("n");
  WaitCount(t, "DONE", 1);
  return shown;
}

Shown PlayPoker(Terminal& t) {
  Shown shown;
  if (!WaitCount(t, "Would you like detailed instructions", 1)) return shown;
  if (!PressUntil(t, "n", "gold do you wish to bet?")) return shown;
  t.type("100\r");
  if (!WaitCount(t, "all match your bet.", 1) || !WaitCount(t, kPause, 1)) return shown;
  t.type(" ");
  if (!WaitCount(t, " has won ", 1)) return shown;
  const std::string text = PlainOutput(t);
  const size_t won_at = text.find(" has won ");
  std::string winner = text.substr(0, won_at);
  winner = winner.substr(winner.rfind('\n') + 1);
  winner.erase(0, winner.find_first_not_of(" \r"));
  const long pot = NumberAfter(t, " has won ");
  shown.result = true;
  shown.caller = (winner == "Hero" ? pot : 0) - 120;
  shown.opponents = -shown.caller;  // the pot only changes hands
  if (!WaitCount(t, kPause, 2)) return shown;
  t.type(" ");
  if (!WaitCount(t, "play another hand", 1)) return shown;
  PressUntil(t, "n", "DONE");
  return shown;
}

// From the pit to the question how to bet.
bool ToTheBet(Terminal& t) {
  return WaitCount(t, "Would you like instructions", 1) && PressUntil(t, "n", ")uit ? ");
}

// After the result: past its pause, and leave.
void LeaveThePit(Terminal& t) {
  if (!WaitCount(t, kPause, 1) || !PressUntil(t, " ", "hang around")) return;
  PressUntil(t, "n", "DONE");
}

Shown PlayCockMatch(Terminal& t) {
  Shown shown;
  if (!ToTheBet(t) || !PressUntil(t, "m", "Bet on 1) ")) return shown;
  if (!PressUntil(t, "2", "gold do you wish to bet?")) return shown;
  t.type(kErase + "50\r");
  if (!WaitCount(t, " match.", 1)) return shown;
  shown.result = true;
  const long won = NumberAfter(t, "You won ");
  shown.caller = (won > 0 ? won : 0) - 50;
  LeaveThePit(t);
  return shown;
}

Shown PlayCockTourney(Terminal& t) {
  Shown shown;
  if (!ToTheBet(t) || !PressUntil(t, "t", "win the overall tournament")) return shown;
  if (!WaitCount(t, "1 - 8? ", 1)) return shown;
  t.type("3");
  if (!WaitCount(t, "gold do you wish to bet?", 1)) return shown;
  t.type("40\r");
  for (int fight = 1; fight <= 7; ++fight) {
    if (!WaitCount(t, "Would you like to place a wager on this fight", fight)) return shown;
    // No side bet: the fight starts (its first hit shows) and is left to run.
    if (!PressUntil(t, "n", " was hit: ", CountIn(t, " was hit: ") + 1)) return shown;
    if (!WaitCount(t, "Winner is:", fight, 60000)) return shown;
  }
  if (!WaitCount(t, " Tournament.", 1)) return shown;
  shown.result = true;
  const long won = NumberAfter(t, "You won ");
  shown.caller = (won > 0 ? won : 0) - 40;
  LeaveThePit(t);
  return shown;
}

PaidAction Game(const char* name, std::vector<std::string> args, Shown (*play)(Terminal&),
                const char* show_starts, int show_count = 1) {
  PaidAction a;
  a.name = name;
  a.driver = GAMES_DRIVER;
  a.args = std::move(args);
  a.sweep_args = {"--no-waits"};
  a.make_board = Board;
  a.play = play;
  a.show_starts = show_starts;
  a.show_count = show_count;
  return a;
}

// The paid actions of the games.
std::vector<PaidAction> GameActions() {
  return {
      Game("keno", {"keno"}, PlayKeno, "Winning Keno Numbers"),
      Game("chuck-a-luck", {"--plain", "chuck"}, PlayChuckALuck, "After several seconds of shaking"),
      // The reveal of the last three cards begins with the table shown again.
      Game("poker", {"--plain", "--npcs", "3", "poker"}, PlayPoker, "Current Cards:", 2),
      Game("cockfight match", {"--plain", "cockfight"}, PlayCockMatch, " was hit: "),
      Game("cockfight tournament", {"--plain", "cockfight"}, PlayCockTourney, "Winner is:"),
  };
}

class GameSweep : public ::testing::TestWithParam<PaidAction> {};

TEST_P(GameSweep, CrashAtAnyWriteKeepsWhatWasShown) { SweepCrashes(GetParam()); }

TEST_P(GameSweep, HangUpDuringTheShowEqualsWatching) { CheckHangUpEqualsWatching(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Games, GameSweep, ::testing::ValuesIn(GameActions()), CaseName());

}  // namespace
