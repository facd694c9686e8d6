// Minerva's paid services through the terminal: quick healing paid from gold
// and then the bank, and curses whose deed reaches the victim's host mail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/record_codec.h"
#include "common/records.h"
#include "common/trail_board.h"
#include "trailer_visit.h"

namespace {

using Minerva = TrailBoard;

// From the trailer's menu to the question whether to summon: C, the demon's
// name and the victim's.
::testing::AssertionResult NameCurse(Terminal& t, const std::string& demon, const std::string& victim) {
  if (!PressUntilShown(t, "C", "Name the demon") || !Answer(t, "Name the demon", demon + "\r") ||
      !Answer(t, "the damned", victim + "\r"))
    return ::testing::AssertionFailure() << "the curse of " << demon << " on " << victim
                                         << " was never asked for; the screen:\n" << t.screen_text();
  return ::testing::AssertionSuccess();
}

// A non-player character of NPC.DAT.
PlayerRecord Npc(const char* name, int16_t level) {
  PlayerRecord r = BoardCharacter(name, level);
  r.is_npc = 1;
  return r;
}

// The non-player character's record as NPC.DAT holds it now.
PlayerRecord StoredNpc(const std::string& module_dir) {
  const std::string bytes = ReadWholeFile(module_dir + "NPC.DAT");
  if (bytes.size() < FULL_RECORD_SIZE) ADD_FAILURE() << "NPC.DAT holds no whole record: " << bytes.size() << " bytes";
  return DecodedRecord(bytes, 0);
}

// Level 6, 120 hit points at most: each point costs 60 gold.
TEST_F(Minerva, QuickHealingPaysFromGoldThenTheBank) {
  struct Case {
    int32_t gold, bank;
    int16_t hit_points;
    const char* line1;
    const char* line2;  // the bank line, or null
    int32_t gold_after, bank_after;
    int16_t hit_points_after;
  } cases[] = {
      {1000, 5000, 80, "You spent 2400 gold to heal 40 hit points. ( 120 of 120).",
       "1400 gold was withdrawn from your bank account for the healing.", 0, 3600, 120},
      {100, 300, 80, "You spent 400 gold to heal 6 hit points. ( 86 of 120).",
       "300 gold was withdrawn from your bank account for the healing.", 0, 0, 86},
      {3000, 0, 80, "You spent 2400 gold to heal 40 hit points. ( 120 of 120).", nullptr, 600, 0, 120},
      {500, 500, 120, "You look healthy to me!", nullptr, 500, 500, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    TearDown();
    SetUp();
    players[2].gold = c.gold;
    players[2].bank = c.bank;
    players[2].hit_points = c.hit_points;
    auto term = EnterTrailer(*this);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(PressUntilShown(t, "Q", c.line1)) << t.screen_text();
    ASSERT_TRUE(t.wait_until([&] { return t.row(13).find("Press any key to continue") != std::string::npos; },
                             kTimeout));  // the window's last line
    EXPECT_NE(t.row(11).find(c.line1), std::string::npos);  // in the window, row 11
    if (c.line2 != nullptr) {
      EXPECT_NE(t.row(12).find(c.line2), std::string::npos) << t.row(12);
    } else {
      EXPECT_EQ(t.screen_text().find("withdrawn"), std::string::npos);
    }
    t.type(" ");
    ASSERT_TRUE(LeaveTrailer(t));
    const PlayerRecord stored = Stored(2);
    EXPECT_EQ(stored.gold, c.gold_after);
    EXPECT_EQ(stored.bank, c.bank_after);
    EXPECT_EQ(stored.hit_points, c.hit_points_after);
  }
}

constexpr char kMailRule[] =
    "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";

// Grimjaw (level 6) curses Brom (level 4): 24 gems and 24000 gold, paid into
// the gypsy's ledger; Xenos takes some of Brom's gold by host mail, and the
// report tells exactly what the mail carries.
TEST_F(Minerva, CurseReachesTheVictimByMail) {
  players[2].gold = 30000;
  players[2].gems = 50;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(NameCurse(t, "xenos", "Brom"));
  ASSERT_TRUE(t.wait_for("My fee for cursing that warrior is 24 gems and 24000 gold.", kTimeout))
      << t.screen_text();
  t.type("Y");
  ASSERT_TRUE(t.wait_for("has not wronged you", kTimeout)) << t.screen_text();
  const std::string report = t.screen_text();
  long taken = 0;
  const size_t at = report.find("     - ");
  if (at != std::string::npos) {
    ASSERT_EQ(std::sscanf(report.c_str() + at, "     - %ld gold were taken from Brom's hands", &taken), 1)
        << report;
  } else {
    EXPECT_NE(report.find("The demon was unable to harm that player..."), std::string::npos) << report;
  }
  EXPECT_NE(report.find("The demon xenos has returned from cursing the damned."), std::string::npos);

  // Each line of the deed as the mail's own line: the banner, the summoner,
  // the deed, and the two blank lines that end it.
  std::string expected = std::string(kMailRule) +
                         "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=- `@Demon Attack!`0 -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2\r\n"
                         "`0Grimjaw`2 paid `9Minerva`2 to unleash a demon upon you!\r\n"
                         "The demon releives you of some excess gold.\r\n"
                         "\r\n\r\n";
  if (taken != 0) expected += "`G-" + std::to_string(taken) + "\r\n";
  expected += kMailRule;
  EXPECT_EQ(ReadWholeFile(host + "MAIL1.DAT"), expected);

  ASSERT_TRUE(BackOutOfTrailer(t));
  const PlayerRecord stored = Stored(2);
  EXPECT_EQ(stored.gold, 6000);
  EXPECT_EQ(stored.gems, 26);
  EXPECT_EQ(Stored(1).gold, players[1].gold);  // Brom's record waits for the host game
  const std::string ledger = ReadWholeFile(module + "GYPSY.DAT");
  ASSERT_GE(ledger.size(), 6u);
  int32_t ledger_gold = 0;
  int16_t ledger_gems = 0;
  std::memcpy(&ledger_gold, ledger.data(), 4);
  std::memcpy(&ledger_gems, ledger.data() + 4, 2);
  EXPECT_EQ(ledger_gold, 24000);
  EXPECT_EQ(ledger_gems, 24);
}

// Host mail carries no gems and no change of the maximum hit points: the
// report never claims them, and Luther's summoner loses no gems his victim
// kept.
TEST_F(Minerva, TheCurseReportTellsOnlyWhatTheMailCarries) {
  for (const char* demon : {"Hagar", "Thurlow", "Luther"}) {
    SCOPED_TRACE(demon);
    TearDown();
    SetUp();
    players[2].gold = 30000;
    players[2].gems = 50;
    players[2].bank = 90000;
    players[1].gems = 3000;
    players[1].bank = 50000;
    auto term = EnterTrailer(*this);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(NameCurse(t, demon, "Brom"));
    ASSERT_TRUE(Answer(t, "Do you wish to summon the demon", "Y"));
    ASSERT_TRUE(t.wait_for("has not wronged you", kTimeout)) << t.screen_text();
    const std::string report = t.screen_text();
    EXPECT_EQ(report.find("gems have been stolen"), std::string::npos) << report;
    EXPECT_EQ(report.find("maximum hit points"), std::string::npos) << report;
    const std::string mail = ReadWholeFile(host + "MAIL1.DAT");
    EXPECT_NE(mail.find("Demon Attack!"), std::string::npos) << mail;
    ASSERT_TRUE(BackOutOfTrailer(t));
    EXPECT_EQ(Stored(2).gems, 50 - 24);  // the fee alone
  }
}

// A name that is no demon's: the fee is paid all the same, nothing is sent.
TEST_F(Minerva, ADemonThatWillNotServeWastesTheFee) {
  players[2].gold = 30000;
  players[2].gems = 50;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(NameCurse(t, "Belzor", "Brom"));
  ASSERT_TRUE(Answer(t, "Do you wish to summon the demon", "y"));
  ASSERT_TRUE(t.wait_for("does not wish to serve me.", kTimeout)) << t.screen_text();
  EXPECT_NE(t.screen_text().find("Hint - You may need to decipher the list of Demons of Old"), std::string::npos);
  ASSERT_TRUE(BackOutOfTrailer(t));
  EXPECT_FALSE(Exists(host + "MAIL1.DAT"));
  const PlayerRecord stored = Stored(2);
  EXPECT_EQ(stored.gold, 6000);
  EXPECT_EQ(stored.gems, 26);
}

// A curse on a non-player character is no mail to the player who happens to
// have the same record number: the deed lands on the character's own record.
TEST_F(Minerva, ACurseOnANonPlayerCharacterStaysOffThePlayerWithItsNumber) {
  players[2].gold = 30000;
  players[2].gems = 50;
  npcs = {Npc("Ysolde", 2)};
  npcs[0].gems = 30;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(NameCurse(t, "Hagar", "Ysolde"));
  ASSERT_TRUE(Answer(t, "Do you wish to summon the demon", "Y"));
  ASSERT_TRUE(t.wait_for("has not wronged you", kTimeout)) << t.screen_text();
  const std::string report = t.screen_text();
  long gems = 0;
  const size_t at = report.find("     - ");
  if (at != std::string::npos) {
    ASSERT_EQ(std::sscanf(report.c_str() + at, "     - %ld gems", &gems), 1);
  }
  ASSERT_TRUE(BackOutOfTrailer(t));
  EXPECT_FALSE(Exists(host + "MAIL0.DAT"));  // Ann is record 0, as Ysolde is in NPC.DAT
  EXPECT_EQ(StoredNpc(module).gems, 30 - gems);
}

// Prices built from levels are formed wide and held within their fields: a
// level-500 character costs 500 x 500 x 10000 gold to assassinate, which
// once wrapped into a small or negative price.
TEST_F(Minerva, AnAssassinationPricePastThirtyTwoBitsIsHeldAtItsTop) {
  players[2].gold = 50000;
  npcs = {Npc("Ysolde", 500)};
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(PressUntilShown(t, "A", "evermind :"));
  t.type("Ysolde\r");
  ASSERT_TRUE(t.wait_for("more gold.", kTimeout)) << t.screen_text();
  EXPECT_NE(t.screen_text().find("My assasins require 2147483647  gold to assasinate Ysolde."), std::string::npos)
      << t.screen_text();
  EXPECT_NE(t.screen_text().find("you need 2147433647  more gold."), std::string::npos);
  t.type(" ");
  ASSERT_TRUE(Answer(t, "evermind :", "N\r"));
  ASSERT_TRUE(t.wait_for("E)xit the trailer", kTimeout));
  ASSERT_TRUE(LeaveTrailer(t));
  EXPECT_EQ(Stored(2).gold, 50000);
}

// The curse fee of a level-300 caller against a level-500 victim: 150000
// gems, held at the 16-bit top, and 150,000,000 gold.
TEST_F(Minerva, ACurseFeePastSixteenBitsIsHeldAtItsTop) {
  players[2].level = 300;
  players[2].gold = 200000000;
  players[2].gems = 50;
  npcs = {Npc("Ysolde", 500)};
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(NameCurse(t, "Jinx", "Ysolde"));
  ASSERT_TRUE(t.wait_for("My fee for cursing that warrior is 32767 gems and 150000000 gold.", kTimeout))
      << t.screen_text();
  ASSERT_TRUE(Answer(t, "summon the demon", "Y"));
  ASSERT_TRUE(t.wait_for("You do not have enough to pay my fee!", kTimeout));
  ASSERT_TRUE(BackOutOfTrailer(t));
  EXPECT_EQ(Stored(2).gold, 200000000);
  EXPECT_EQ(Stored(2).gems, 50);
}

// A victim of level 0 divides nothing by zero: the demons that scale by his
// level take nothing, and the mail still goes with the report's three lines.
TEST_F(Minerva, ALevelZeroVictimBreaksNoDemon) {
  players[2].gold = 30000;
  players[2].gems = 50;
  players[1].level = 0;
  auto term = EnterTrailer(*this);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(NameCurse(t, "Kerry", "Brom"));
  ASSERT_TRUE(Answer(t, "summon the demon", "Y"));
  ASSERT_TRUE(t.wait_for("has not wronged you", kTimeout)) << t.screen_text();
  EXPECT_NE(t.screen_text().find("The demon was unable to harm that player..."), std::string::npos);
  EXPECT_NE(ReadWholeFile(host + "MAIL1.DAT").find("misfortune of paying taxes"), std::string::npos);
  ASSERT_TRUE(BackOutOfTrailer(t));
  EXPECT_EQ(Stored(2).gold, 30000);  // the fee of 0 x 6 is nothing
}

// Another caller kills the first non-player character while this one waits
// at a question.
void KilledMeanwhile(const std::string& module_dir) {
  PlayerRecord npc = StoredNpc(module_dir);
  npc.dead = 5;
  std::string bytes = ReadWholeFile(module_dir + "NPC.DAT");
  ASSERT_GE(bytes.size(), 236u);
  encode_full_record(npc, reinterpret_cast<uint8_t*>(bytes.data()));
  WriteWholeFile(module_dir + "NPC.DAT", bytes);
}

// Sproule always takes a user fight and three forest fights.  A character
// killed after it was named suffers nothing, and the report does not claim it.
TEST_F(Minerva, TheCurseReportTellsOnlyWhatReachedTheCharacter) {
  struct Case {
    bool killed_meanwhile;
    const char* told;
    int16_t fights_after;
  } cases[] = {
      {false, "     - 1 user fights were used warding off the demon", 4},
      {true, "The demon was unable to harm that player...", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    TearDown();
    SetUp();
    players[2].gold = 30000;
    players[2].gems = 50;
    npcs = {Npc("Ysolde", 2)};
    npcs[0].player_fights = 5;
    npcs[0].forest_fights = 10;
    auto term = EnterTrailer(*this);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(NameCurse(t, "Sproule", "Ysolde"));
    ASSERT_TRUE(t.wait_for("Do you wish to summon the demon", kTimeout)) << t.screen_text();
    if (c.killed_meanwhile) KilledMeanwhile(module);
    const std::string before = ReadWholeFile(module + "NPC.DAT");
    t.type("Y");
    ASSERT_TRUE(t.wait_for("has not wronged you", kTimeout)) << t.screen_text();
    const std::string report = t.screen_text();
    EXPECT_NE(report.find(c.told), std::string::npos) << report;
    EXPECT_EQ(report.find("forest fights were taken") == std::string::npos, c.killed_meanwhile) << report;
    ASSERT_TRUE(BackOutOfTrailer(t));
    EXPECT_EQ(StoredNpc(module).player_fights, c.fights_after);
    if (c.killed_meanwhile) {
      EXPECT_EQ(ReadWholeFile(module + "NPC.DAT"), before);
    }
    EXPECT_EQ(Stored(2).gold, 30000 - 12000);  // the fee is the fee
  }
}

// Assassins paid for a character that died while the caller made up his mind
// would be paid for nothing: she says so, takes no gold and leaves the record
// alone.
TEST_F(Minerva, AssassinsKillTheLivingAndTakeNothingForTheDead) {
  for (bool killed_meanwhile : {false, true}) {
    SCOPED_TRACE(killed_meanwhile);
    TearDown();
    SetUp();
    players[2].gold = 25000;
    npcs = {Npc("Ysolde", 1)};
    npcs[0].gold = 700;
    npcs[0].gems = 3;
    auto term = EnterTrailer(*this);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(PressUntilShown(t, "A", "evermind :"));
    t.type("Ysolde\r");
    ASSERT_TRUE(t.wait_for("Do you wish to assasinate Ysolde", kTimeout)) << t.screen_text();
    if (killed_meanwhile) KilledMeanwhile(module);
    const std::string before = ReadWholeFile(module + "NPC.DAT");
    const int32_t purse = StoredNpc(module).gold;  // as the file holds it at the question
    ASSERT_GT(purse, 0);
    t.type("Y");
    if (killed_meanwhile) {
      ASSERT_TRUE(Answer(t, "Ysolde is dead already.  My assassins have nothing left to do.", " "))
          << t.screen_text();
    } else {
      ASSERT_TRUE(Answer(t, "Ysolde has been killed!!", " "));  // the news reaches this node too
    }
    ASSERT_TRUE(t.wait_for("E)xit the trailer", kTimeout)) << t.screen_text();
    ASSERT_TRUE(LeaveTrailer(t));
    const PlayerRecord ysolde = StoredNpc(module);
    EXPECT_EQ(ysolde.dead, 5);
    EXPECT_EQ(ysolde.gold, killed_meanwhile ? purse : 0);
    if (killed_meanwhile) {
      EXPECT_EQ(ReadWholeFile(module + "NPC.DAT"), before);
    }
    EXPECT_EQ(Stored(2).gold, killed_meanwhile ? 25000 : 15000);
  }
}

}  // namespace
