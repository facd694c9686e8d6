// Whole visits at the trail through the terminal: the beggar's thresholds, the
// old woman who takes flowers, hang-ups at the prompts of the trail's places,
// and the pictures beside the typed amounts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/trail_board.h"

namespace {

using Trail = TrailBoard;

constexpr int16_t kFlowers = -14;

// One gift to the beggar from the trail menu; the trail is back afterwards.
void Give(Terminal& t, const std::string& amount, bool expect_pause) {
  ASSERT_TRUE(PressUntilShown(t, "S", "coins do you give to the beggar"));
  t.type(amount + "\r");
  if (expect_pause) {
    ASSERT_TRUE(Answer(t, "Press any key to continue", " "));
  }
  ASSERT_TRUE(t.wait_for("J)ourney back", Trail::kTimeout));
}

TEST_F(Trail, BeggarJudgesTheGoldActuallyGiven) {
  players[2].gold = 20000;  // level 6: flowers from 9000 gold on
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;

  struct Step {
    const char* typed;
    const char* says;  // null: no answer and no pause
    int32_t gold_after;
    bool flowers;
  } steps[] = {
      {"8999", "gives you this warning", 11001, false},  // one coin short
      {"9000", "returns with a", 2001, true},             // exactly 1500 x level
      {"5000", "gives you this warning", 0, true},        // all 2001 given, judged as 2001
      {"100", nullptr, 0, true},                          // no gold: nothing at all
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    t.clear_raw();
    Give(t, s.typed, s.says != nullptr);
    if (s.says != nullptr) {
      EXPECT_NE(t.raw().find(s.says), std::string::npos);
    } else {
      EXPECT_EQ(t.raw().find("Press any key"), std::string::npos);
    }
    const PlayerRecord stored = Stored(2);
    EXPECT_EQ(stored.gold, s.gold_after);
    EXPECT_EQ(stored.item_ids[0], s.flowers ? kFlowers : 0);
    EXPECT_EQ(stored.item_ids[1], 0);
  }
  ASSERT_TRUE(PressUntilShown(t, "J", "Do you give her your flowers"));
  t.type("n");
  EXPECT_EQ(t.wait_exit(kTimeout), 0);
}

TEST_F(Trail, OldWomanTakesTheFirstBunchForOneCharm) {
  struct Case {
    const char* answer;
    int16_t charm;
    int16_t first_slot;
  } cases[] = {{"Y", 12, 0}, {"\r", 12, 0}, {"N", 11, kFlowers}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer[0] == '\r' ? "Enter" : c.answer);
    TearDown();
    SetUp();
    players[2].item_ids[0] = kFlowers;
    players[2].item_ids[3] = kFlowers;
    auto term = Enter();
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(PressUntilShown(t, "J", "Do you give her your flowers"));
    t.type(c.answer);
    if (c.first_slot == 0) {
      ASSERT_TRUE(Answer(t, "keep you forever beautiful", " "));
    }
    ASSERT_EQ(t.wait_exit(kTimeout), 0);
    const PlayerRecord stored = Stored(2);
    EXPECT_EQ(stored.charm, c.charm);
    EXPECT_EQ(stored.item_ids[0], c.first_slot);
    EXPECT_EQ(stored.item_ids[3], kFlowers);  // further bunches stay
  }
}

TEST_F(Trail, EnterRedrawsForAHostCallerAndTheSignSendsHimHome) {
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  bool redrawn = false;
  for (int attempt = 0; attempt < 4 && !redrawn; ++attempt) {
    t.clear_raw();
    t.type("\r");
    redrawn = t.wait_for_raw(")ourney back", 3000);
  }
  EXPECT_TRUE(redrawn);
  EXPECT_TRUE(t.running());
  ASSERT_TRUE(PressUntilShown(t, "P", "taking a leak on the sign"));
  t.type(" ");
  EXPECT_EQ(t.wait_exit(kTimeout), 0);
}

// A hang-up at any prompt of the trail's places ends the visit through the
// exit: the record is written (a lost carrier clears the on-line flag), the
// node's presence goes, and the exit runs once.
TEST_F(Trail, HangUpAtAnyPromptEndsTheVisitCleanly) {
  struct Case {
    const char* where;
    std::vector<std::pair<std::string, const char*>> path;  // a key, and what it brings
  } cases[] = {
      {"trail menu", {}},
      {"beggar's amount", {{"S", "coins do you give to the beggar"}}},
      {"flower bed", {{"G", "R)eturn to the trail"}}},
      {"bribe", {{"G", "R)eturn to the trail"}, {"B", "bribe Garmond"}}},
      {"facing Garmond", {{"G", "R)eturn to the trail"}, {"A", "pray he doesn't"}}},
      {"Garmond's laugh", {{"G", "R)eturn to the trail"}, {"A", "pray he doesn't"}, {"R", "laughing like a madman"}}},
      {"old woman", {{"J", "Do you give her your flowers"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    players[2].on_now = 1;
    players[2].item_ids[0] = kFlowers;
    auto term = Enter(1, 2, false, 7, true);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    for (const auto& [key, brings] : c.path) ASSERT_TRUE(PressUntilShown(t, key, brings)) << brings;
    ASSERT_NO_FATAL_FAILURE(HangUpEndsTheVisit(t));
  }
}

// A refused bribe is lost all the same; Garmond's name in the refusal is in
// bright white (its colour name was misspelt once, and showed grey).
TEST_F(Trail, ASmallBribeIsLostAndNamesGarmondInBrightWhite) {
  players[2].gold = 5000;  // level 6: a bribe earns flowers from 9000 on
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(PressUntilShown(t, "G", "R)eturn to the trail"));
  ASSERT_TRUE(PressUntilShown(t, "B", "bribe Garmond"));
  t.type("800\r");
  ASSERT_TRUE(t.wait_for("Press any key to continue", kTimeout));
  // The refusal starts on row 4 (the answer's line end, then a blank line).
  ASSERT_EQ(t.row(8).substr(0, 11), "Garmond now") << t.screen_text();
  EXPECT_EQ(t.cell(8, 1).attr, 0x0F);
  ASSERT_EQ(t.row(4).substr(0, 14), "Garmond knocks");
  EXPECT_EQ(t.cell(4, 1).attr, 0x0F);
  t.type(" ");
  ASSERT_TRUE(t.wait_for("J)ourney back", kTimeout));
  const PlayerRecord stored = Stored(2);
  EXPECT_EQ(stored.gold, 4200);
  EXPECT_EQ(stored.item_ids[0], 0);
}

// The grab compares a draw up to level x level + hit points, formed wide: at
// level 256 the square alone is 65536, which once wrapped to 0 in 16 bits
// and made the thief as likely to be caught as not.
TEST_F(Trail, GrabbingIsJudgedWide) {
  players[2].level = 256;
  players[2].hit_points = players[2].max_hit_points = 100;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  for (int grab = 0; grab < 4; ++grab) {
    SCOPED_TRACE(grab);
    ASSERT_TRUE(PressUntilShown(t, "G", "R)eturn to the trail"));
    ASSERT_TRUE(PressUntilShown(t, "G", "Press any key to continue"));
    EXPECT_NE(t.screen_text().find("grab some flowers"), std::string::npos) << t.screen_text();
    t.type(" ");
    ASSERT_TRUE(t.wait_for("J)ourney back", kTimeout));
  }
  const PlayerRecord stored = Stored(2);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(stored.item_ids[slot], kFlowers) << slot;
  EXPECT_EQ(stored.hit_points, 100);
}

}  // namespace

// The pictures of the scenes with a typed amount keep clear of the reply: the
// answer's line end takes a row, so the reply starts on row 4 and the key
// prompt's blanks land on row 8 to 11, a row lower when a long answer wraps
// past column 80.  Every cell the picture draws in the rows and columns the
// reply leaves free is still there, as the picture alone shows it, when the
// key prompt waits, and the picture draws nothing in the reply's place.
TEST_F(Trail, TypedAmountScenesLeaveTheirPicturesWhole) {
  struct Case {
    const char* what;
    const char* to_flower_bed;  // "G" to go to the flower bed first, or ""
    const char* key;            // the key that asks for the amount
    const char* asks;
    std::string typed;
    const char* screen;
    int prompt_row;  // the key prompt's row
    int free_from;   // the rows from here on are the picture's
    int free_col;    // and so are the columns from here on, from row 3
  };
  const std::vector<Case> cases = {
      {"a small gift: the warning", "", "S", "give to the beggar", "100", "VORN0002", 9, 10, 81},
      {"a large gift: flowers", "", "S", "give to the beggar", "9000", "VORN0002", 8, 10, 81},
      {"an answer that wraps", "", "S", "give to the beggar", std::string(17, '0') + "100",
       "VORN0002", 10, 11, 81},
      {"a refused bribe", "G", "B", "bribe Garmond", "800", "VORN0004", 11, 12, 51},
      {"an accepted bribe", "G", "B", "bribe Garmond", "9000", "VORN0004", 9, 12, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal::Options alone;
    alone.argv = {"/bin/cat", std::string(VORNAS_DATA_DIR) + "/screens/" + c.screen + ".ANS"};
    alone.cp437_wire = true;
    Terminal picture(alone);
    picture.wait_exit(5000);

    TearDown();
    SetUp();
    players[2].gold = 20000;  // level 6: flowers from 9000 on
    auto term = Enter();
    ASSERT_TRUE(term);
    Terminal& t = *term;
    if (*c.to_flower_bed != '\0') {
      ASSERT_TRUE(PressUntilShown(t, c.to_flower_bed, "R)eturn to the trail"));
    }
    ASSERT_TRUE(PressUntilShown(t, c.key, c.asks));
    t.type(c.typed + "\r");
    ASSERT_TRUE(t.wait_for("Press any key to continue", kTimeout));
    Settle(t);
    EXPECT_NE(t.row(c.prompt_row).find("Press any key to continue"), std::string::npos)
        << t.screen_text();
    auto text = [](const TermCell& cell) { return cell.text.empty() ? std::string(" ") : cell.text; };
    int kept = 0;
    for (int row = 1; row < c.free_from; ++row) {  // the reply's rows are the text's
      for (int col = 1; col < c.free_col; ++col) {
        const TermCell drawn = picture.cell(row, col);
        EXPECT_TRUE(text(drawn) == " " && (drawn.attr & 0x70) == 0)
            << "the picture draws in the reply's place, row " << row << " col " << col;
      }
    }
    for (int row = 3; row <= 25; ++row) {
      for (int col = row >= c.free_from ? 1 : c.free_col; col <= 80; ++col) {
        const TermCell drawn = picture.cell(row, col);
        if (text(drawn) == " " && (drawn.attr & 0x70) == 0) continue;  // nothing drawn here
        ++kept;
        EXPECT_EQ(text(t.cell(row, col)), text(drawn)) << "row " << row << " col " << col;
        EXPECT_EQ(t.cell(row, col).attr, drawn.attr) << "row " << row << " col " << col;
      }
    }
    EXPECT_GT(kept, 200) << picture.screen_text();  // the picture was there to be kept
  }
}
