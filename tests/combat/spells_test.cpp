// Spells in process: the reagent check, casting and failing, repeated letters,
// and the temporary bonuses that remember exactly what they added.
#include <gtest/gtest.h>

#include "caller_fixture.h"
#include "combat/death.h"
#include "combat/fight.h"
#include "combat/monster.h"
#include "combat/spells.h"
#include "host/player_io.h"
#include "items/inventory.h"

namespace {

class Spells : public CallerTest {
 protected:
  // Fire Shield, B B P P L, with exactly the reagents it uses.
  void CastFireShield() {
    Give(0, -18, 2);
    Give(1, -13, 2);
    Give(2, -29, 1);
    type("BBPPL\r ");
    CastSpell();
  }
};

// Reagent letters: D -20, E -21, F -22, G -23, H -24, I -25, C -19, A -17.
TEST_F(Spells, LightHealingCastsInEitherCaseAndUsesTheReagents) {
  for (const char* typed : {"ed\r", "ED\r"}) {
    Give(0, -21, 2);
    Give(1, -20, 1);
    player.hit_points = 10;
    player.max_hit_points = 40;
    player.level = 1;
    type(typed);
    type(" ");
    CastSpell();
    EXPECT_EQ(player.hit_points, 20) << typed;
    EXPECT_EQ(player.item_counts[0], 1);
    EXPECT_EQ(player.item_ids[1], 0) << "the last use empties the slot";
    EXPECT_NE(sent().find("Light Healing"), std::string::npos);
  }
}

TEST_F(Spells, HealingNeverLowersHitPointsAboveTheMaximum) {
  Give(0, -21, 1);
  Give(1, -20, 1);
  player.hit_points = 55;
  player.max_hit_points = 40;
  player.level = 1;
  type("ED\r ");
  CastSpell();
  EXPECT_EQ(player.hit_points, 55);
}

TEST_F(Spells, AMissingReagentUsesNothingAndARepeatedLetterNeedsTwoUses) {
  Give(0, -25, 1);  // I, one use
  Give(1, -22, 3);  // F
  player.level = 3;
  type("IIF\r ");
  CastSpell();
  EXPECT_EQ(player.item_counts[0], 1);
  EXPECT_EQ(player.item_counts[1], 3);
  EXPECT_NE(sent().find("You do not have one of the needed reagents!"), std::string::npos);
  type(" ");
  EXPECT_EQ(CheckReagents("Z"), 0) << "a letter that names no reagent";

  Give(0, -25, 2);
  EXPECT_EQ(CheckReagents("IIF"), 1);
  EXPECT_EQ(player.item_ids[0], 0);
  EXPECT_EQ(player.item_counts[0], 0) << "counts never fall below 0";
  EXPECT_EQ(player.item_counts[1], 2);

  // The same reagent in two slots: the second use comes from the second slot.
  Give(0, -25, 1);
  Give(2, -25, 1);
  EXPECT_EQ(CheckReagents("IIF"), 1);
  EXPECT_EQ(CheckInventoryItem(-25), -1) << "both single uses are gone";
  EXPECT_EQ(player.item_counts[1], 1);
}

TEST_F(Spells, ABadFormulaOrTooLowALevelFailsAndHurtsButNeverKills) {
  for (int round = 0; round < 20; ++round) {
    Give(0, -22, 1);
    Give(1, -23, 2);
    Give(2, -25, 1);
    player.level = 4;  // Plane Shift wants 5
    player.hit_points = 3;
    player.defense = 50;
    type("FGGI\r ");
    CastSpell();
    EXPECT_GE(player.hit_points, 2);
    EXPECT_EQ(player.defense, 50);
    EXPECT_EQ(CheckInventoryItem(-23), -1) << "the reagents are gone";
  }
  EXPECT_NE(sent().find("The spell failed!"), std::string::npos);
}

TEST_F(Spells, TemporaryBonusesRecordWhatTheyActuallyAdded) {
  player.level = 12;
  player.defense = 100;
  od_control.user_timelimit = 44;
  for (int cast = 0; cast < 2; ++cast) {
    Give(0, -22, 1);
    Give(1, -23, 2);
    Give(2, -25, 1);
    type("FGGI\r ");
    CastSpell();
  }
  EXPECT_EQ(player.defense, 156);  // 100 + 25, then 125 + 31
  EXPECT_EQ(spell[0], 56);
  EXPECT_EQ(spell[1], 44);

  // Near the top of the field only what fitted is remembered.
  for (int16_t& s : spell) s = 0;
  player.defense = 32700;
  Give(0, -22, 1);
  Give(1, -23, 2);
  Give(2, -25, 1);
  type("FGGI\r ");
  CastSpell();
  EXPECT_EQ(player.defense, 32767);
  EXPECT_EQ(spell[0], 67);
}

TEST_F(Spells, TheExitTakesOffExactlyWhatTheSpellsAdded) {
  player.level = 12;
  player.defense = 100;
  player.strength = 60;
  CastFireShield();
  EXPECT_EQ(player.defense, 133);
  EXPECT_EQ(player.strength, 80);
  RemoveSpellBonuses();
  EXPECT_EQ(player.defense, 100);
  EXPECT_EQ(player.strength, 60);
  for (int16_t s : spell) EXPECT_EQ(s, 0);
  RemoveSpellBonuses();
  EXPECT_EQ(player.defense, 100) << "taken off once";

  // Another node's curse drove the defence down meanwhile: no wrap-around.
  spell[0] = 25;
  player.defense = -32760;
  RemoveSpellBonuses();
  EXPECT_EQ(player.defense, -32768);
}

// The caller's record on disk never holds a temporary bonus: the cast itself,
// any other save while the spell lasts, the save after it wore off and the
// exit's all write the record with the bonuses taken off, so a node killed
// at any moment leaves the stats as they were before the spell.
TEST_F(Spells, NoSaveWritesATemporaryBonus) {
  player.level = 12;
  player.defense = 100;
  player.strength = 60;
  player.gold = 500;
  player.account = 0;
  const std::string host_file = dir_.file("PLAYER.DAT");
  WriteWholeFile(host_file, EncodedRecords({player}));
  auto stored = [&] {
    const std::string bytes = ReadWholeFile(host_file);
    EXPECT_EQ(bytes.size(), FULL_RECORD_SIZE);
    return DecodedRecord(bytes, 0);
  };

  od_control.user_timelimit = 30;
  CastFireShield();
  ASSERT_EQ(player.defense, 133);
  ASSERT_EQ(player.strength, 80);
  EXPECT_EQ(stored().defense, 100) << "the cast is written, without its bonus";
  EXPECT_EQ(stored().strength, 60);

  player.gold += 250;  // any change saved while the spell lasts
  WritePlayerInfo(player, player.account, kPlayerFile);
  EXPECT_EQ(stored().gold, 750);
  EXPECT_EQ(stored().defense, 100);
  EXPECT_EQ(player.defense, 133) << "memory keeps the bonus while it lasts";

  od_control.user_timelimit = 28;  // two minutes on: the spell wears off
  type(" ");
  Alive();
  ASSERT_EQ(player.defense, 100);
  WritePlayerInfo(player, player.account, kPlayerFile);
  EXPECT_EQ(stored().defense, 100) << "taken off once, not twice";
  EXPECT_EQ(stored().strength, 60);

  CastFireShield();  // once more, and the exit's removal before its save
  RemoveSpellBonuses();
  WritePlayerInfo(player, player.account, kPlayerFile);
  EXPECT_EQ(stored().defense, 100);
  EXPECT_EQ(stored().strength, 60);
}

TEST_F(Spells, AttackSpellsActOnlyInsideAFightOnItsEnemy) {
  player.level = 2;
  opponent.hit_points = 600;
  DefaultMonster(1);
  monster.hit_points = 600;
  Give(0, -19, 5);
  Give(1, -17, 5);
  Give(2, -24, 5);
  type("CAH\r ");
  CastSpell();  // outside a fight: nobody is hurt
  EXPECT_EQ(opponent.hit_points, 600);
  EXPECT_EQ(monster.hit_points, 600);

  fight_kind = KIND_MONSTER;
  type("CAH\r ");
  CastSpell();
  EXPECT_LE(monster.hit_points, 600 - 100);  // at least hp / 6
  EXPECT_GE(monster.hit_points, 600 - 250);
  EXPECT_EQ(opponent.hit_points, 600);

  fight_kind = KIND_OPPONENT;
  type("CAH\r ");
  CastSpell();
  EXPECT_LE(opponent.hit_points, 500);
  fight_kind = NO_FIGHT;
}

}  // namespace
