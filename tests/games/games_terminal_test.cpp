// The games through the reference terminal: a driver plays keno, poker or the
// cockfights for a caller on a temporary board; the screen and the records on
// disk are checked, also after a hang-up in the middle of a card, hand or bet.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/press.h"
#include "common/screen_text.h"
#include "common/test_character.h"
#include "games/cock_rules.h"
#include "host/record_codec.h"

namespace {

const std::string kPausePrompt = "Press any key to continue";
// Backspaces before an amount: a digit typed again for a menu key that had
// already been taken lands in the amount's line and is erased.
const std::string kErase = "\b\b\b";

// The drivers' bare character at level 5, with no real name.
PlayerRecord Character(const char* name, int32_t gold, int32_t bank) {
  PlayerRecord r = DriverCharacter(name);
  std::memset(r.real_name, 0, sizeof r.real_name);
  r.level = 5;
  r.gold = gold;
  r.bank = bank;
  return r;
}

class GamesTest : public BoardTest {
 protected:
  void SetUp() override {
    for (const char* archive : {"VORNANS.ART", "VORNASC.ART"}) {
      WriteWholeFile(file(archive), ReadWholeFile(std::string(MODULE_DIR) + "/" + archive));
    }
  }

  PlayerRecord Record(const char* name, int index) {
    EXPECT_GE(ReadWholeFile(file(name)).size(), static_cast<size_t>(index + 1) * FULL_RECORD_SIZE)
        << name;
    return Stored(name, index);
  }

  void WriteRecord(const char* name, int index, const PlayerRecord& r) {
    std::string bytes = ReadWholeFile(file(name));
    bytes.replace(static_cast<size_t>(index) * FULL_RECORD_SIZE, FULL_RECORD_SIZE, EncodedRecords({r}));
    WriteWholeFile(file(name), bytes);
  }

  int Exits() { return CountOf(ReadWholeFile(file("EXITS")), "EXIT"); }

  Terminal& Start(std::vector<std::string> args, const char* seed = "4242") {
    Terminal::Options options;
    options.argv = {GAMES_DRIVER, dir_.path()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = {std::string("VORNAS_SEED=") + seed};
    options.cp437_wire = true;  // the kit sends CP437, as to a caller's PC
    return BoardTest::Start(options);
  }

  // Ends the visit the way a dropped line does and waits for the exit.
  void HangUp(Terminal& t) {
    t.hangup();
    t.wait_exit(10000);
  }
};

// Answers no to the game's offer of instructions; true once `next` shows.
::testing::AssertionResult NoInstructions(Terminal& t, const std::string& next) {
  if (!t.wait_for("Would you like instructions"))
    return ::testing::AssertionFailure() << "no offer of instructions; the screen:\n" << t.screen_text();
  if (!PressUntil(t, "n", next))
    return ::testing::AssertionFailure() << "no \"" << next << "\" after n; the screen:\n" << t.screen_text();
  return ::testing::AssertionSuccess();
}

// ---- Keno ----

TEST_F(GamesTest, KenoCardRefusesBadPicksAndPaysByTheTable) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"--plain", "keno"});
  ASSERT_TRUE(NoInstructions(t, "gold would you like to bet?"));
  t.type("100\r");
  ASSERT_TRUE(WaitCount(t, "Enter lucky number #1:", 1));
  const char* const bad[] = {"81\r", "00\r", "\r"};
  int refusals = 0;
  for (const char* typed : bad) {
    t.type(typed);
    ++refusals;
    ASSERT_TRUE(WaitCount(t, "Your numbers must be between 1 and 80.  Try again.", refusals)) << typed;
    ASSERT_TRUE(WaitCount(t, kPausePrompt, refusals));
    t.type(" ");
    ASSERT_TRUE(WaitCount(t, "Enter lucky number #1:", 1 + refusals));
  }
  t.type("08\r");
  ASSERT_TRUE(WaitCount(t, "Enter lucky number #2:", 1));
  t.type("8\r");  // 8 and 08 are one number
  ASSERT_TRUE(WaitCount(t, "You have already chosen that number. Try again!", 1));
  ASSERT_TRUE(WaitCount(t, kPausePrompt, refusals + 1));
  t.type(" ");
  for (int pick = 2; pick <= 8; ++pick) {
    ASSERT_TRUE(WaitCount(t, "Enter lucky number #" + std::to_string(pick) + ":", pick == 2 ? 2 : 1));
    t.type(std::to_string(9 * pick) + "\r");
  }
  ASSERT_TRUE(WaitCount(t, "gold.", 1, 30000)) << t.screen_text();
  const std::string text = WithoutEscapes(t.raw());
  int matches = -1;
  long won = -1;
  const size_t at = text.find("You had ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(text.c_str() + at, "You had %d matches and won %ld gold.", &matches, &won), 2);
  static const long kFactors[9] = {0, 0, 0, 1, 3, 9, 100, 1480, 18000};
  ASSERT_GE(matches, 0);
  ASSERT_LE(matches, 8);
  EXPECT_EQ(won, 100 * kFactors[matches]);

  ASSERT_TRUE(WaitCount(t, kPausePrompt, refusals + 2));
  t.type(" ");
  ASSERT_TRUE(t.wait_for("buy another card"));
  ASSERT_TRUE(PressUntil(t, "n", "DONE")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000 - 100 + won);
  EXPECT_EQ(Exits(), 1);
}

// At the top of the gold field only what fits is paid, and the caller is
// told that amount.  Seed 25 draws four of the picks 9, 18, ... 72.
TEST_F(GamesTest, KenoAtTheTopOfTheGoldFieldShowsWhatIsPaid) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 2000000000, 0)});
  Terminal& t = Start({"--plain", "keno"}, "25");
  ASSERT_TRUE(NoInstructions(t, "gold would you like to bet?"));
  t.type("999999999\r");
  for (int pick = 1; pick <= 8; ++pick) {
    ASSERT_TRUE(WaitCount(t, "Enter lucky number #" + std::to_string(pick) + ":", 1)) << t.screen_text();
    t.type(std::to_string(9 * pick) + "\r");
  }
  ASSERT_TRUE(WaitCount(t, " gold.", 1, 30000)) << t.screen_text();
  // 2000000000 - 999999999 + 3 x 999999999 would pass 2147483647.
  EXPECT_NE(WithoutEscapes(t.raw()).find("You had 4 matches and won 1147483646 gold."), std::string::npos)
      << t.screen_text();
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 2147483647);
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 2147483647);
}

// Minerva's dice at the top of the gold field: only what fits comes back,
// and the winnings told are what the caller gained.  Seed 9 rolls two 3s.
TEST_F(GamesTest, DiceAtTheTopOfTheGoldFieldTellWhatIsPaid) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 2147483000, 0)});
  Terminal& t = Start({"--plain", "--no-waits", "chuck"}, "9");
  ASSERT_TRUE(t.wait_for("Do I need to explain my game"));
  t.type("n");
  ASSERT_TRUE(t.wait_for("gold in the box:")) << t.screen_text();
  t.type("99999999\r");
  ASSERT_TRUE(t.wait_for("Which number will you choose")) << t.screen_text();
  t.type("3");
  ASSERT_TRUE(PressUntil(t, " ", "you expectantly.")) << t.screen_text();
  // 2147483000 - 99999999 + 3 x 99999999 would pass 2147483647.
  EXPECT_NE(WithoutEscapes(t.raw()).find("It seems that you have won 647 gold."), std::string::npos)
      << t.screen_text();
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 2147483647);
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 2147483647);
}

TEST_F(GamesTest, KenoHangUpBeforeTheDrawGivesTheStakeBack) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"keno"});
  ASSERT_TRUE(NoInstructions(t, "gold would you like to bet?"));
  t.type("300\r");
  ASSERT_TRUE(t.wait_for("Enter lucky number #1")) << t.screen_text();
  // The card, with the stake in its box and number 5 marked as a pick.
  EXPECT_EQ(Cells(t, 16, 52, 2), "80") << t.screen_text();
  EXPECT_EQ(Cells(t, 16, 63, 3), "300") << t.screen_text();
  t.type("5\r");
  ASSERT_TRUE(t.wait_for("Enter lucky number #2")) << t.screen_text();
  // The pick is marked on the card around the prompt: wait for it.  The
  // whole cell is bracketed in bright yellow on black.
  EXPECT_TRUE(t.wait_until([&] { return Cells(t, 6, 26, 4) == "» 5«"; })) << t.screen_text();
  for (int c = 26; c < 30; ++c) EXPECT_EQ(t.cell(6, c).attr, 0x0E) << c;
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000);
  EXPECT_EQ(Exits(), 1);
}

// In ANSI: the draw marks every number in its cell of the card, and a caller
// who leaves at the decided card keeps its result.
TEST_F(GamesTest, KenoDrawMarksTheCardAndHangUpAtTheResultKeepsIt) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"keno"});
  ASSERT_TRUE(NoInstructions(t, "gold would you like to bet?"));
  t.type("100\r");
  for (int pick = 1; pick <= 8; ++pick) {
    ASSERT_TRUE(t.wait_for("Enter lucky number #" + std::to_string(pick))) << t.screen_text();
    t.type(std::to_string(9 * pick) + "\r");
  }
  ASSERT_TRUE(t.wait_for("Winning Keno Numbers")) << t.screen_text();
  ASSERT_TRUE(t.wait_for("Press any key", 30000)) << t.screen_text();
  const std::string drawn_line = t.row(21);
  const char* at = drawn_line.c_str() + drawn_line.find("Picks:") + 6;
  int drawn = 0;
  bool was_drawn[81] = {};
  for (int n, used; std::sscanf(at, "%d%n", &n, &used) == 1; at += used) {
    ++drawn;
    if (n >= 1 && n <= 80) was_drawn[n] = true;
    const int row = 6 + 2 * ((n - 1) / 14), col = 6 + 5 * ((n - 1) % 14);
    char number[3];
    std::snprintf(number, sizeof number, "%2d", n);
    // Each mark fills the whole cell: a match keeps the pick's brackets on
    // red, a number drawn alone turns its cell blue.
    const bool pick = n % 9 == 0 && n <= 72;
    EXPECT_EQ(Cells(t, row, col, 4), (pick ? "»" : " ") + std::string(number) + (pick ? "«" : " "))
        << n;
    for (int c = col; c < col + 4; ++c) EXPECT_EQ(t.cell(row, c).attr, pick ? 0x4F : 0x1B) << n;
  }
  EXPECT_EQ(drawn, 20) << drawn_line;
  for (int n = 9; n <= 72; n += 9) {  // the picks the draw missed stay marked
    if (was_drawn[n]) continue;
    const int row = 6 + 2 * ((n - 1) / 14), col = 6 + 5 * ((n - 1) % 14);
    char number[3];
    std::snprintf(number, sizeof number, "%2d", n);
    EXPECT_EQ(Cells(t, row, col, 4), "»" + std::string(number) + "«") << n;
    EXPECT_EQ(t.cell(row, col).attr, 0x0E) << n;
  }
  t.type(" ");
  ASSERT_TRUE(t.wait_until([&] { return t.row(21).find(" gold.") != std::string::npos; }))
      << t.screen_text();
  const std::string result = t.row(21);
  int matches = -1;
  long won = -1;
  ASSERT_EQ(std::sscanf(result.c_str() + result.find("You had "), "You had %d matches and won %ld gold.",
                        &matches, &won), 2) << result;
  // The card is decided and shown: leaving now neither takes the stake back
  // nor loses the win.
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000 - 100 + won);
  EXPECT_EQ(Exits(), 1);
}

// ---- Poker ----

class PokerTest : public GamesTest {
 protected:
  void SetUp() override {
    GamesTest::SetUp();
    WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
    WriteRecords("NPC.DAT", {Character("Brakka", 5000, 10000), Character("Oswin", 5000, 10000),
                             Character("Tilde", 5000, 10000)});
  }
  int64_t TotalGold() {
    int64_t total = Record("PLAYER.DAT", 0).gold;
    for (int i = 0; i < 3; ++i) {
      const PlayerRecord r = Record("NPC.DAT", i);
      total += r.gold + r.bank;
    }
    return total;
  }
};

TEST_F(PokerTest, HandMovesGoldOnlyBetweenThePlayersAndKeepsAnotherNodesChange) {
  const int64_t before = TotalGold();
  Terminal& t = Start({"--plain", "--npcs", "3", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  const std::string dealt = WithoutEscapes(t.raw());
  for (const char* name : {"Hero", "Brakka", "Oswin", "Tilde"}) {
    EXPECT_NE(dealt.find(std::string(name) + " : "), std::string::npos) << name;
  }
  EXPECT_NE(dealt.find("The pot stands at 80."), std::string::npos);

  // Meanwhile another node pays Oswin 777 into his bank.
  PlayerRecord oswin = Record("NPC.DAT", 1);
  oswin.bank += 777;
  WriteRecord("NPC.DAT", 1, oswin);

  t.type("100\r");
  ASSERT_TRUE(t.wait_for("all match your bet.  The pots stands at 480")) << t.screen_text();
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 1));
  t.type(" ");
  ASSERT_TRUE(WaitCount(t, " has won 480!", 1)) << t.screen_text();
  const std::string text = WithoutEscapes(t.raw());
  const size_t won_at = text.find(" has won 480!");
  const size_t line_start = text.rfind('\n', won_at) + 1;
  std::string winner = text.substr(line_start, won_at - line_start);
  winner.erase(0, winner.find_first_not_of(" \r"));
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 2));
  t.type(" ");
  ASSERT_TRUE(t.wait_for("play another hand"));
  ASSERT_TRUE(PressUntil(t, "n", "DONE")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);

  EXPECT_EQ(TotalGold(), before + 777);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, winner == "Hero" ? 1000 + 360 : 1000 - 120) << winner;
  const char* const names[3] = {"Brakka", "Oswin", "Tilde"};
  for (int i = 0; i < 3; ++i) {
    const PlayerRecord r = Record("NPC.DAT", i);
    EXPECT_EQ(r.gold, winner == names[i] ? 5000 + 360 : 5000 - 120) << names[i];
    EXPECT_EQ(r.bank, i == 1 ? 10000 + 777 : 10000) << names[i];
  }
  EXPECT_EQ(Exits(), 1);
}

TEST_F(PokerTest, HangUpAtTheBetCreatesAndLosesNothing) {
  const std::string npcs = ReadWholeFile(dir_.file("NPC.DAT"));
  Terminal& t = Start({"--npcs", "3", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  // Four players: the second and third below, the fourth top right, each
  // hand's first card dropped 0-2 rows from its seat's base row.
  struct Seat { const char* label; int row, col, card_col, card_row; };
  const Seat seats[] = {{"Hero's Hand", 1, 1, 1, 2}, {"Brakka's Hand", 11, 1, 1, 12},
                        {"Oswin's Hand", 11, 36, 35, 12}, {"Tilde's Hand", 1, 51, 51, 2}};
  for (const Seat& s : seats) {
    EXPECT_EQ(Cells(t, s.row, s.col, static_cast<int>(std::string(s.label).size())), s.label);
    int corners = 0;
    for (int row = s.card_row; row <= s.card_row + 2; ++row) corners += Cells(t, row, s.card_col, 1) == "╔";
    EXPECT_EQ(corners, 1) << s.label << "\n" << t.screen_text();
  }
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000);
  EXPECT_EQ(ReadWholeFile(dir_.file("NPC.DAT")), npcs);
  EXPECT_EQ(Exits(), 1);
}

// Five cards fanned 3 columns apart: each card's face fills its whole inside,
// so where a later card leaves the one below in view (its left border and the
// two columns after it) only that card shows, with nothing of the card under
// it or of the felt; the last card shows all nine columns of its inside.
TEST_F(PokerTest, EveryCardOfAFiveCardHandReadsWhole) {
  Terminal& t = Start({"--npcs", "3", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  t.type("100\r");
  ASSERT_TRUE(t.wait_for("All bets are in.")) << t.screen_text();
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 1));
  t.type(" ");
  ASSERT_TRUE(WaitCount(t, " has won ", 1)) << t.screen_text();
  struct Seat { const char* name; int card_col, card_row; };
  const Seat seats[] = {{"Hero", 1, 2}, {"Brakka", 1, 12}, {"Oswin", 35, 12}, {"Tilde", 51, 2}};
  for (const Seat& s : seats) {
    for (int k = 0; k < 5; ++k) {
      const int col = s.card_col + 3 * k;
      int top = 0;
      for (int row = s.card_row; row <= s.card_row + 2; ++row) {
        if (Cells(t, row, col, 1) == "╔") top = row;
      }
      ASSERT_NE(top, 0) << s.name << " card " << k + 1 << "\n" << t.screen_text();
      const int inside = k == 4 ? 9 : 2;  // a later card covers the rest
      for (int row = top + 1; row <= top + 5; ++row) {
        EXPECT_EQ(Cells(t, row, col, 1), "║") << s.name << " card " << k + 1 << " row " << row;
        EXPECT_EQ(Cells(t, row, col + 1, 1), " ") << s.name << " card " << k + 1 << " row " << row;
        for (int c = col + 1; c <= col + inside; ++c) {
          EXPECT_EQ(t.cell(row, c).attr >> 4, 7) << s.name << " card " << k + 1 << " row " << row
                                                 << " col " << c << "\n" << t.screen_text();
        }
      }
      if (k == 4) {
        for (int row = top + 1; row <= top + 5; ++row) {
          EXPECT_EQ(Cells(t, row, col + 9, 2), " ║") << s.name << " row " << row;
        }
      }
    }
  }
  HangUp(t);
}

TEST_F(PokerTest, LeavingAtTheBetHandsTheOpponentsTheirAntesBack) {
  Terminal& t = Start({"--plain", "--npcs", "3", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  t.type("0\r");
  ASSERT_TRUE(t.wait_for("eave the game?")) << t.screen_text();
  t.type("l");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 980);  // the caller's ante stays in the pot
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Record("NPC.DAT", i).gold, 5000) << i;
    EXPECT_EQ(Record("NPC.DAT", i).bank, 10000) << i;
  }
}

// Records 0 to n - 1 of the non-player file sit down in that order, dead or
// broke; a broke one is refilled from the house to pay his ante.  Without a
// readable non-player file the house player sits instead.
TEST_F(PokerTest, RecordsZeroToNMinusOneSitOtherwiseTheHousePlayer) {
  PlayerRecord dead = Character("Brakka", 5000, 10000);
  dead.hit_points = 0;
  PlayerRecord broke = Character("Tilde", 0, 0);
  WriteRecords("NPC.DAT", {dead, Character("Oswin", 5000, 10000), broke, Character("Ulla", 5000, 0)});
  struct Case { bool keep_npc_file; std::vector<std::string> seated, absent; };
  const Case cases[] = {{true, {"Hero", "Brakka", "Oswin", "Tilde"}, {"Ulla", "Melissa"}},
                        {false, {"Hero", "Melissa"}, {"Brakka", "Oswin", "Tilde"}}};
  for (const Case& c : cases) {
    if (!c.keep_npc_file) std::remove(dir_.file("NPC.DAT").c_str());
    Terminal& t = Start({"--plain", "--npcs", "3", "poker"});
    ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
    ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
    const std::string dealt = WithoutEscapes(t.raw());
    std::string order;
    for (const std::string& name : c.seated) {
      const size_t at = dealt.find(name + " : ");
      EXPECT_NE(at, std::string::npos) << name;
      EXPECT_TRUE(order.empty() || at > dealt.find(order + " : ")) << name << " sits after " << order;
      order = name;
    }
    for (const std::string& name : c.absent) EXPECT_EQ(dealt.find(name + " : "), std::string::npos) << name;
    t.type("0\r");
    ASSERT_TRUE(t.wait_for("eave the game?"));
    t.type("l");
    ASSERT_TRUE(t.wait_for("DONE"));
    EXPECT_EQ(t.wait_exit(), 0);
    if (c.keep_npc_file) {
      // Tilde's empty bank was refilled by 20000 and 5000 of it came to hand;
      // her ante went back when the caller left.
      EXPECT_EQ(Record("NPC.DAT", 2).gold, 5000);
      EXPECT_EQ(Record("NPC.DAT", 2).bank, 15000);
      EXPECT_EQ(Record("NPC.DAT", 3).gold, 5000);  // record 3 was never touched
    }
  }
}

// A caller short of the ante: 19 gold and a bank of 1 (19 + 0.98 < 20) is
// sent away; with a bank of 2 he is offered the courier, and declining
// leaves the table with nothing taken.
TEST_F(PokerTest, ACallerShortOfTheAnteIsSentAwayOrOfferedTheCourier) {
  struct Case { int32_t bank; const char* shown; };
  const Case cases[] = {
      {1, "When you notice that you can't even pay the ante, you decide it is"},
      {2, "You need 1 more gold in hand to stay in the game."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank);
    WriteRecords("PLAYER.DAT", {Character("Hero", 19, c.bank)});
    Terminal& t = Start({"--plain", "--npcs", "3", "poker"});
    ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
    ASSERT_TRUE(PressUntil(t, "n", c.shown)) << t.screen_text();
    if (c.bank == 2) {
      EXPECT_TRUE(t.wait_for("Would you care to enlist the services of the courier (Y/n) ?")) << t.screen_text();
      ASSERT_TRUE(PressUntil(t, "n", "DONE")) << t.screen_text();
    } else {
      EXPECT_TRUE(t.wait_for("a good time to withdraw from the game.  Before you are thrown out..."));
      ASSERT_TRUE(PressUntil(t, " ", "DONE")) << t.screen_text();
    }
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 19);
    EXPECT_EQ(Record("PLAYER.DAT", 0).bank, c.bank);
  }
}

// Plays one hand of plain poker with a bet of `bet`; the winner's name.
std::string PlayOneHand(Terminal& t, const std::string& bet) {
  EXPECT_TRUE(t.wait_for("Would you like detailed instructions"));
  EXPECT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  t.type(bet + "\r");
  EXPECT_TRUE(t.wait_for("all match your bet.")) << t.screen_text();
  EXPECT_TRUE(WaitCount(t, kPausePrompt, 1));
  t.type(" ");
  EXPECT_TRUE(WaitCount(t, " has won ", 1)) << t.screen_text();
  const std::string text = WithoutEscapes(t.raw());
  const size_t won_at = text.find(" has won ");
  std::string winner = text.substr(0, won_at);
  winner = winner.substr(winner.rfind('\n') + 1);
  winner.erase(0, winner.find_first_not_of(" \r"));
  EXPECT_TRUE(WaitCount(t, kPausePrompt, 2));
  t.type(" ");
  EXPECT_TRUE(t.wait_for("play another hand"));
  EXPECT_TRUE(PressUntil(t, "n", "DONE")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  return winner;
}

TEST_F(PokerTest, AnOpponentShortOfGoldFetchesOnceAndMayEndBelowZero) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 200000, 0)});
  WriteRecords("NPC.DAT", {Character("Brakka", 50, 0)});
  Terminal& t = Start({"--plain", "--npcs", "1", "poker"});
  const std::string winner = PlayOneHand(t, "100000");
  const int64_t pot = 2 * (20 + 100000);
  // Ante from 50; for the bet the empty bank is refilled by 20000, 5000 of it
  // comes to hand, and the rest of the bet is paid all the same.
  const PlayerRecord brakka = Record("NPC.DAT", 0);
  EXPECT_EQ(brakka.gold, 50 - 20 + 5000 - 100000 + (winner == "Brakka" ? pot : 0)) << winner;
  EXPECT_EQ(brakka.bank, 15000);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 200000 - 100020 + (winner == "Hero" ? pot : 0)) << winner;
}

// Another node's table took most of Brakka's purse after he sat down here:
// his stake is checked against his record as it stands now, so he fetches
// from his bank instead of paying from gold he no longer has.
TEST_F(PokerTest, AnOpponentPlayedElsewhereMeanwhilePaysFromHisPurseAsItIsNow) {
  WriteRecords("NPC.DAT", {Character("Brakka", 5000, 0)});
  Terminal& t = Start({"--plain", "--npcs", "1", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  PlayerRecord brakka = Record("NPC.DAT", 0);
  brakka.gold = 50;  // the other table's hand, written meanwhile
  WriteRecord("NPC.DAT", 0, brakka);
  t.type("500\r");
  ASSERT_TRUE(t.wait_for("all match your bet.")) << t.screen_text();
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 1));
  t.type(" ");
  ASSERT_TRUE(WaitCount(t, " has won 1040!", 1)) << t.screen_text();
  const bool brakka_won = WithoutEscapes(t.raw()).find("Brakka has won") != std::string::npos;
  HangUp(t);
  // 50, less the ante; short of the bet, his empty bank is refilled by 20000
  // and 5000 comes to hand; then the bet.
  EXPECT_EQ(Record("NPC.DAT", 0).gold, 50 - 20 + 5000 - 500 + (brakka_won ? 1040 : 0));
  EXPECT_EQ(Record("NPC.DAT", 0).bank, 15000);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000 - 520 + (brakka_won ? 0 : 1040));
}

TEST_F(PokerTest, AnOpponentReplacedDuringTheGameIsLeftAlone) {
  Terminal& t = Start({"--plain", "--npcs", "3", "poker"});
  ASSERT_TRUE(t.wait_for("Would you like detailed instructions"));
  ASSERT_TRUE(PressUntil(t, "n", "gold do you wish to bet?")) << t.screen_text();
  // Another node's start-up replaces Tilde with a new character.
  WriteRecord("NPC.DAT", 2, Character("Zora", 7000, 3));
  t.type("100\r");
  ASSERT_TRUE(t.wait_for("all match your bet.")) << t.screen_text();
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 1));
  t.type(" ");
  ASSERT_TRUE(WaitCount(t, kPausePrompt, 2));
  t.type(" ");
  ASSERT_TRUE(t.wait_for("play another hand"));
  ASSERT_TRUE(PressUntil(t, "n", "DONE")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  const PlayerRecord zora = Record("NPC.DAT", 2);
  EXPECT_STREQ(zora.name, "Zora");
  EXPECT_EQ(zora.gold, 7000);
  EXPECT_EQ(zora.bank, 3);
}

// ---- Cockfights ----

// The match is decided and written before the first blow is shown: the
// record during the fight is the one the fight ends with, and a hang-up in
// the middle of it leaves it so.
TEST_F(GamesTest, CockMatchIsSettledBeforeTheFightIsShown) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"--plain", "cockfight"});
  ASSERT_TRUE(NoInstructions(t, ")uit ? "));
  ASSERT_TRUE(PressUntil(t, "m", "Bet on 1) ")) << t.screen_text();
  ASSERT_TRUE(PressUntil(t, "2", "gold do you wish to bet?")) << t.screen_text();
  t.type(kErase + "50\r");
  ASSERT_TRUE(WaitCount(t, " was hit: ", 1)) << t.screen_text();
  const int32_t during = Record("PLAYER.DAT", 0).gold;
  EXPECT_TRUE(during == 950 || during > 1000) << during;  // lost, or won at least twice the bet
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, during);
  EXPECT_EQ(Exits(), 1);
}

TEST_F(GamesTest, CockMatchHangUpAtTheResultKeepsTheDecidedBet) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"--plain", "cockfight"});
  ASSERT_TRUE(NoInstructions(t, ")uit ? "));
  ASSERT_TRUE(PressUntil(t, "m", "Bet on 1) ")) << t.screen_text();
  ASSERT_TRUE(PressUntil(t, "1", "gold do you wish to bet?")) << t.screen_text();
  t.type(kErase + "50\r");
  ASSERT_TRUE(t.wait_until([&] {
    const std::string text = WithoutEscapes(t.raw());
    const bool shown = text.find("gold on the match.") != std::string::npos ||
                       text.find("You didn't win any money on this match.") != std::string::npos;
    return shown && CountOf(text, kPausePrompt) >= 1;
  }, 30000)) << t.screen_text();
  const std::string text = WithoutEscapes(t.raw());
  long won = 0;
  const size_t at = text.find("You won ");
  if (at != std::string::npos) {
    ASSERT_EQ(std::sscanf(text.c_str() + at, "You won %ld", &won), 1);
  }
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, 1000 - 50 + won);
  EXPECT_EQ(Exits(), 1);
}

TEST_F(GamesTest, TournamentGoesOnWhenTheSideBetIsLeft) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"--plain", "cockfight"});
  ASSERT_TRUE(NoInstructions(t, ")uit ? "));
  ASSERT_TRUE(PressUntil(t, "t", "win the overall tournament")) << t.screen_text();
  ASSERT_TRUE(t.wait_for("1 - 8? "));  // the question's last slot shows nothing
  t.type("3");
  ASSERT_TRUE(t.wait_for("gold do you wish to bet?")) << t.screen_text();
  t.type("40\r");
  ASSERT_TRUE(t.wait_for("Would you like to place a wager on this fight")) << t.screen_text();
  ASSERT_TRUE(PressUntil(t, "y", "Bet on 1) ")) << t.screen_text();
  ASSERT_TRUE(PressUntil(t, "1", "gold do you wish to bet?", 2)) << t.screen_text();
  t.type(kErase + "0\r");
  ASSERT_TRUE(t.wait_for("eave the game?")) << t.screen_text();
  t.type("l");
  // The pair fights without a bet and the tournament goes on to the next fight.
  ASSERT_TRUE(WaitCount(t, "Winner is:", 1)) << t.screen_text();
  ASSERT_TRUE(WaitCount(t, "Would you like to place a wager on this fight", 2)) << t.screen_text();
  // The tournament was fought out and its bet settled when it was placed:
  // lost, or won at twice the bet times bird 3's number.
  const int32_t during = Record("PLAYER.DAT", 0).gold;
  EXPECT_TRUE(during == 960 || during == 960 + CockTourneyWin(3, 40)) << during;
  HangUp(t);
  EXPECT_EQ(Record("PLAYER.DAT", 0).gold, during);
  EXPECT_EQ(Exits(), 1);
}

// The cock pit and the bracket in ANSI: every name and number where the
// pictures leave room for it, the life bars drawn for the fight, and the
// first fight, with a side bet, carried to the second round.
TEST_F(GamesTest, TournamentBracketPlacesBirdsAndWinners) {
  WriteRecords("PLAYER.DAT", {Character("Hero", 1000, 0)});
  Terminal& t = Start({"cockfight"});
  ASSERT_TRUE(t.wait_for("Would you like instructions")) << t.screen_text();
  auto trimmed = [](std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::string names[9];
  for (int bird = 1; bird <= 8; ++bird) {
    names[bird] = trimmed(Cells(t, 6 + (bird - 1) % 4, bird <= 4 ? 18 : 35, 14));
    EXPECT_FALSE(names[bird].empty()) << bird << "\n" << t.screen_text();
  }
  ASSERT_TRUE(PressUntil(t, "n", ")uit ? ")) << t.screen_text();
  // The odds line names A and B by number; the pit shows them by name.
  const std::string odds = t.row(21);
  int b = 0, a = 0;
  ASSERT_EQ(std::sscanf(odds.c_str() + odds.find("The odds are "), "The odds are %d to %d", &b, &a), 2) << odds;
  EXPECT_EQ(trimmed(Cells(t, 7, 51, 14)), names[a]);
  EXPECT_EQ(trimmed(Cells(t, 9, 51, 14)), names[b]);

  ASSERT_TRUE(PressUntil(t, "t", "win the overall tournament")) << t.screen_text();
  const int rows[9] = {0, 2, 3, 5, 6, 8, 9, 11, 12};
  int slots[9] = {};
  std::string seen;
  for (int k = 1; k <= 8; ++k) {
    slots[k] = std::atoi(Cells(t, rows[k], 6, 1).c_str());
    ASSERT_GE(slots[k], 1) << k << "\n" << t.screen_text();
    ASSERT_LE(slots[k], 8) << k;
    EXPECT_EQ(seen.find(char('0' + slots[k])), std::string::npos) << "bird twice in the bracket";
    seen += char('0' + slots[k]);
    EXPECT_EQ(trimmed(Cells(t, rows[k], 9, 11)), names[slots[k]]) << k;
  }
  EXPECT_EQ(trimmed(Cells(t, 16, 41, 11)), names[slots[1]]);
  EXPECT_EQ(trimmed(Cells(t, 16, 59, 11)), names[slots[2]]);
  EXPECT_EQ(Cells(t, 18, 37, 1), std::to_string(slots[1]));
  EXPECT_EQ(Cells(t, 18, 55, 1), std::to_string(slots[2]));

  t.type("3");
  ASSERT_TRUE(t.wait_for("gold do you wish to bet?")) << t.screen_text();
  t.type("40\r");
  ASSERT_TRUE(t.wait_for("Would you like to place a wager on this fight")) << t.screen_text();
  EXPECT_EQ(trimmed(Cells(t, 17, 13, 14)), names[3]);  // the caller's pick and stake
  EXPECT_EQ(Cells(t, 18, 13, 2), "40");
  EXPECT_EQ(Cells(t, 18, 40, 11), "■■■■■■■■■■■") << t.screen_text();
  EXPECT_EQ(Cells(t, 18, 58, 11), "■■■■■■■■■■■") << t.screen_text();

  // A side bet on bird A of the first fight: the match's own picture.
  ASSERT_TRUE(PressUntil(t, "y", "Bet on 1) ")) << t.screen_text();
  EXPECT_EQ(trimmed(Cells(t, 4, 41, 14)), names[slots[1]]) << t.screen_text();
  EXPECT_EQ(trimmed(Cells(t, 4, 59, 14)), names[slots[2]]);
  EXPECT_EQ(Cells(t, 6, 37, 1), std::to_string(slots[1]));
  EXPECT_EQ(Cells(t, 6, 55, 1), std::to_string(slots[2]));
  ASSERT_TRUE(PressUntil(t, "1", "gold do you wish to bet?", 2)) << t.screen_text();
  EXPECT_EQ(trimmed(Cells(t, 5, 12, 14)), names[slots[1]]);
  t.type(kErase + "10\r");
  // The stake shows beside the pick; the first hit blanks the right end of a
  // life bar while both bars still stand.
  ASSERT_TRUE(t.wait_until([&] {
    return Cells(t, 6, 12, 2) == "10" && Cells(t, 6, 41, 1) == "■" && Cells(t, 6, 59, 1) == "■" &&
           (Cells(t, 6, 50, 1) == " " || Cells(t, 6, 68, 1) == " ");
  }, 20000)) << t.screen_text();
  ASSERT_TRUE(t.wait_for("We have a winner!", 30000)) << t.screen_text();
  ASSERT_TRUE(t.wait_for("Press any key")) << t.screen_text();
  const bool a_won = t.row(21).find(names[slots[1]]) != std::string::npos;
  EXPECT_NE(t.row(21).find(names[a_won ? slots[1] : slots[2]]), std::string::npos) << t.row(21);
  long won = 0;
  std::sscanf(t.row(22).c_str() + t.row(22).find("You "), "You won %ld", &won);
  EXPECT_EQ(won, a_won ? CockMatchWin(slots[1], slots[1], slots[2], 10) : 0) << t.row(22);

  // Back on the bracket, the match's winner goes to the second round.
  t.type(" ");
  ASSERT_TRUE(WaitCount(t, "Would you like to place a wager on this fight", 2)) << t.screen_text();
  const int winner = a_won ? slots[1] : slots[2];
  EXPECT_EQ(Cells(t, 3, 23, 1), std::to_string(winner)) << t.screen_text();
  EXPECT_EQ(trimmed(Cells(t, 3, 26, 11)), names[winner]) << t.screen_text();
  HangUp(t);
  // The side bet and the tournament bet are both settled.
  const int32_t gold = Record("PLAYER.DAT", 0).gold;
  EXPECT_TRUE(gold == 1000 - 40 - 10 + won || gold == 1000 - 40 - 10 + won + CockTourneyWin(3, 40)) << gold;
  EXPECT_EQ(Exits(), 1);
}

}  // namespace
