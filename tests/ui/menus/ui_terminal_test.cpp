// The menus, prompts and character screens through the reference terminal: a
// driver runs one routine for a caller whose records sit in a temporary host
// directory; the screen, the raw output and PLAYER.DAT are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/press.h"
#include "common/screen_text.h"
#include "common/test_character.h"
#include "host/record_codec.h"

namespace {

const std::string kPausePrompt = "Press any key to continue";

// Screen rows are compared as 80 columns with trailing blanks; text already as wide as `width` or
// wider comes back unchanged.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Waits until those cells read `text`: a test that looks at a window waits for
// the last text drawn in it, not for its title, so it never reads a half-drawn
// screen.
bool WaitForCells(Terminal& t, int row, int col, const std::string& text) {
  // Cells reads text.size() cells from (row, col), so the whole text must be drawn before this
  // returns true.
  return t.wait_until([&] { return Cells(t, row, col, static_cast<int>(text.size())) == text; });
}

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The drivers' bare character, entered at 12:34.
PlayerRecord Character(const char* name) {
  // A fixed entry time makes "Time Player Entered YOLM  : 12:34" in the full report predictable;
  // snprintf keeps it within the field.
  PlayerRecord r = DriverCharacter(name);
  snprintf(r.time_entered, sizeof r.time_entered, "12:34");
  return r;
}

class UiDriverTest : public BoardTest {
 protected:
  // The bytes PLAYER.DAT should hold when it contains just `r`; compared byte for byte against the
  // file the driver wrote.
  static std::string Encoded(const PlayerRecord& r) { return EncodedRecords({r}); }
  std::string FileBytes(const char* name) { return ReadWholeFile(file(name)); }

  // A prompt read through GetMenu throws away keys typed before it looks:
  // PressUntil (common/press.h) types the key again until the driver's
  // marker shows that it was taken.
  Terminal& Start(std::vector<std::string> args) {
    Terminal::Options options;
    // The driver gets the host directory first, then the routine's name and arguments, e.g.
    // {"promptbox", "YN"}.
    options.argv = {UIMENUS_DRIVER, dir_.path()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.cp437_wire = true;  // the kit's default Charset
    return BoardTest::Start(options);
  }

  // Answers every pause until the driver prints DONE; the number of pauses.
  static int AnswerPausesUntilDone(Terminal& t) {
    // `answered` trails the count of pause prompts in the raw output, so each new prompt gets
    // exactly one space and the same one is never answered twice.
    int answered = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      // DONE is checked before any pause so that a finished driver returns the count at once.
      if (t.raw().find("DONE") != std::string::npos) return answered;
      if (CountOf(t.raw(), kPausePrompt) > answered) {
        ++answered;
        t.type(" ");
      }
      // Lets output arrive before the next look; the loop gives up after 30 s with a failure and
      // -1.
      t.pump(50);
    }
    ADD_FAILURE() << "no DONE; output so far:\n" << WithoutEscapes(t.raw());
    return -1;
  }
};

// ---- GetMenu and PromptBox ----

TEST_F(UiDriverTest, KeysTypedBeforeTheMenuNeverSelect) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  // Run once with a poll time and once with 0, so both the polling and the waiting paths throw
  // away keys typed before the menu.
  for (const char* poll : {"50", "0"}) {
    Terminal& t = Start({"--poll", poll, "typeahead"});
    ASSERT_TRUE(t.wait_for("WAITING")) << t.screen_text();
    // Typed after WAITING but before MENU shows: none of x, y or z may become the selection.
    t.type("xyz");
    ASSERT_TRUE(t.wait_for("MENU"));
    ASSERT_TRUE(PressUntil(t, "b", "KEY=")) << t.screen_text();
    // The key typed in lower case comes back raised.
    EXPECT_TRUE(t.wait_for("KEY=B")) << "poll " << poll << "\n" << t.screen_text();
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST_F(UiDriverTest, PromptBoxTakesOnlyTheListedKeys) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  Terminal& t = Start({"promptbox", "YN"});
  // Row 12 holds the last text drawn in the window, so once it reads right the window is complete.
  ASSERT_TRUE(WaitForCells(t, 12, 7, "[Y]es or [N]o")) << t.screen_text();
  // The window: title on row 10, the texts from column 7 of rows 11 and 12,
  // colour names in the caller's text switched, the rest in cyan.
  EXPECT_NE(t.row(10).find("Make your choice"), std::string::npos);
  EXPECT_EQ(Cells(t, 11, 7, 17), "Will you pay her?");
  EXPECT_EQ(Cells(t, 12, 7, 13), "[Y]es or [N]o");
  EXPECT_EQ(t.cell(11, 7).attr, 0x03);
  EXPECT_EQ(t.cell(11, 16).attr, 0x0F);
  // Keys outside Y and N, each given 150 ms so a wrongly taken key would have printed RESULT=
  // before the check below.
  for (const char* other : {"a", "q", "\r", "1"}) {
    t.type(other);
    t.pump(150);
  }
  EXPECT_EQ(t.raw().find("RESULT="), std::string::npos) << "a key outside YN was taken";
  ASSERT_TRUE(PressUntil(t, "n", "RESULT="));
  EXPECT_TRUE(t.wait_for("RESULT=N")) << t.screen_text();
  // Once answered, the window is removed: its title no longer shows on row 10.
  EXPECT_EQ(t.row(10).find("Make your choice"), std::string::npos) << "window left on screen";
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST_F(UiDriverTest, PromptBoxAnyTakesTheFirstKey) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  struct Case {
    std::vector<std::string> args;
    const char* key;
    const char* result;
  } cases[] = {
      {{"promptbox", "ANY"}, "k", "RESULT=K"},
      {{"promptbox", "any"}, "7", "RESULT=7"},
      {{"--plain", "promptbox", "ANY"}, "k", "RESULT=k"},  // the kit's key as typed
  };
  for (const Case& c : cases) {
    Terminal& t = Start(c.args);
    ASSERT_TRUE(t.wait_for("Will you pay her?")) << t.screen_text();
    ASSERT_TRUE(PressUntil(t, c.key, "RESULT="));
    EXPECT_TRUE(t.wait_for(c.result)) << c.args[0] << "\n" << t.screen_text();
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST_F(UiDriverTest, PlainPromptBoxWaitsForAListedKey) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  Terminal& t = Start({"--plain", "promptbox", "YN"});
  ASSERT_TRUE(t.wait_for("Will you pay her?"));
  // Typed in one go with no PressUntil: x, q and Enter are passed over until the listed y is
  // taken.
  t.type("xq\ry");
  EXPECT_TRUE(t.wait_for("RESULT=Y")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST_F(UiDriverTest, PromptStringReadsALineInItsWindow) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  struct Case {
    const char* lower;
    int top;  // the window's first row
  } cases[] = {{"0", 10}, {"1", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("lower ") + c.lower);
    Terminal& t = Start({"string", c.lower});
    // The "%s" in the prompt and the "%" typed in the answer both show as plain text.
    ASSERT_TRUE(WaitForCells(t, c.top + 1, 7, "Are you 100%s sure? Name it:")) << t.screen_text();
    EXPECT_NE(t.row(c.top).find("Answer"), std::string::npos);
    EXPECT_EQ(Cells(t, c.top + 1, 7, 28), "Are you 100%s sure? Name it:");
    t.type("Ysolde 50%\r");
    ASSERT_TRUE(t.wait_for("TEXT=Ysolde 50%")) << t.screen_text();
    // The window is gone once the line is read.
    EXPECT_EQ(t.row(c.top).find("Answer"), std::string::npos) << "window left on screen";
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST_F(UiDriverTest, ThePausesAndWhereTheyLeaveTheCursor) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  Terminal& t = Start({"pauses"});
  ASSERT_TRUE(t.wait_for(kPausePrompt)) << t.screen_text();
  // One space for each of the three pauses the routine shows before it prints C.
  t.type("   ");
  ASSERT_TRUE(t.wait_for("C")) << t.screen_text();
  int first = 1;
  while (first < 22 && t.row(first).find(kPausePrompt) == std::string::npos) ++first;
  const std::string blanks(25, ' ');
  const std::string prompt = "< " + kPausePrompt + " >";
  // The prompt starts after 25 blanks: "<" is column 26 and the prompt text starts at column 28,
  // the cells checked for colour below.
  EXPECT_EQ(t.row(first), Padded(blanks + prompt, 80));
  EXPECT_EQ(t.row(first + 1), Padded("A" + blanks + prompt + "B", 80));  // pausebottom: no line end
  EXPECT_EQ(t.row(first + 2), Padded(blanks + prompt, 80));
  EXPECT_EQ(t.row(first + 3), Padded("C", 80));
  EXPECT_EQ(t.cell(first, 26).attr, 0x02);      // Pause: dark green
  EXPECT_EQ(t.cell(first, 28).attr, 0x0A);      //   and bright green
  EXPECT_EQ(t.cell(first + 2, 26).attr, 0x03);  // BluePause: dark cyan
  EXPECT_EQ(t.cell(first + 2, 28).attr, 0x0B);  //   and bright cyan
  EXPECT_EQ(t.wait_exit(), 0);
}

// ---- GetAmount ----

TEST_F(UiDriverTest, GetAmountRefusesOrTakesExactly) {
  // With 500 gold and 7 gems, the kinds checked here: "1" takes from gold, "0" from gems, and "3"
  // from neither, so 9999 is taken with both unchanged.
  PlayerRecord hero = Character("Hero");
  hero.gold = 500;
  hero.gems = 7;
  const char* gold_refusal = "You must have enough gold on hand, and the amount can not be zero.";
  const char* gems_refusal = "You must have enough gems on hand, and the amount can not be zero.";
  struct Case {
    const char* kind;
    const char* typed;
    const char* refusal;  // null when the amount is taken
    const char* result;
    int32_t gold_after;
    int16_t gems_after;
  } cases[] = {
      {"1", "\r", gold_refusal, "AMOUNT=0 GOLD=500 GEMS=7", 500, 7},
      {"1", "0\r", gold_refusal, "AMOUNT=0 GOLD=500 GEMS=7", 500, 7},
      {"1", "501\r", gold_refusal, "AMOUNT=0 GOLD=500 GEMS=7", 500, 7},
      {"1", "500\r", nullptr, "AMOUNT=500 GOLD=0 GEMS=7", 0, 7},
      {"1", "0200\r", nullptr, "AMOUNT=200 GOLD=300 GEMS=7", 300, 7},
      {"0", "8\r", gems_refusal, "AMOUNT=0 GOLD=500 GEMS=7", 500, 7},
      {"0", "7\r", nullptr, "AMOUNT=7 GOLD=500 GEMS=0", 500, 0},
      {"3", "9999\r", nullptr, "AMOUNT=9999 GOLD=500 GEMS=7", 500, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind + " typed " + c.typed);
    WriteRecords("PLAYER.DAT", {hero});
    // Kept so that a refusal can be shown to leave PLAYER.DAT byte-for-byte unchanged.
    const std::string before = FileBytes("PLAYER.DAT");
    Terminal& t = Start({"amount", c.kind});
    ASSERT_TRUE(t.wait_for("Enter an Amount")) << t.screen_text();
    t.type(c.typed);
    if (c.refusal != nullptr) {
      ASSERT_TRUE(t.wait_for(c.refusal)) << t.screen_text();
      EXPECT_TRUE(t.wait_for("Make your choice"));
      // The refusal opens a "Make your choice" window; a key closes it, and then the amount comes
      // back as 0.
      ASSERT_TRUE(PressUntil(t, " ", "AMOUNT="));
    }
    ASSERT_TRUE(t.wait_for(c.result)) << t.screen_text();
    EXPECT_EQ(t.wait_exit(), 0);
    if (c.refusal != nullptr) {
      EXPECT_EQ(FileBytes("PLAYER.DAT"), before) << "a refused amount changed the record";
    } else {
      PlayerRecord after = hero;
      after.gold = c.gold_after;
      after.gems = c.gems_after;
      // A taken amount is written back: the file is the same record with only gold or gems
      // lowered.
      EXPECT_EQ(FileBytes("PLAYER.DAT"), Encoded(after));
    }
  }
}

// ---- The character screens ----

TEST_F(UiDriverTest, PlayersListPagesEighteenLinesWithNoPauseAfterTheLast) {
  std::vector<PlayerRecord> players;
  // 36 players make two full pages of 18 rows; the name buffer has room for "Player36" and its
  // terminating byte.
  for (int i = 1; i <= 36; ++i) {
    char name[21];
    snprintf(name, sizeof name, "Player%02d", i);
    players.push_back(Character(name));
  }
  WriteRecords("PLAYER.DAT", players);
  Terminal& t = Start({"list", "0"});
  ASSERT_TRUE(t.wait_for(kPausePrompt)) << t.screen_text();
  std::string first_page = t.screen_text();
  // Row 18 is the last on the first page, followed by the pause.
  EXPECT_NE(first_page.find("18) -   Player18"), std::string::npos) << first_page;
  EXPECT_EQ(first_page.find("Player19"), std::string::npos) << first_page;
  t.type(" ");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
  const std::string second_page = t.screen_text();
  // The second page starts on a cleared screen.
  EXPECT_EQ(second_page.find("Player18"), std::string::npos) << "screen not cleared";
  EXPECT_NE(second_page.find("Listing of all YOLM Players."), std::string::npos);
  // A later page repeats the heading and the column line, not the rule.
  EXPECT_TRUE(t.row(3).starts_with("  Number   Player's Name")) << second_page;
  EXPECT_TRUE(t.row(4).starts_with("   19) -   Player19")) << second_page;
  EXPECT_NE(second_page.find("19) -   Player19"), std::string::npos) << second_page;
  EXPECT_NE(second_page.find("36) -   Player36"), std::string::npos) << second_page;
  // Only the first page pauses; no pause follows the last row.
  EXPECT_EQ(CountOf(t.raw(), kPausePrompt), 1);
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST_F(UiDriverTest, PlayersListRowsAndWhichCharactersShow) {
  PlayerRecord knight = Character("Sir Bors");
  // Class 1, level 7, 123456 experience and on now, all differing from the mage's row, so a
  // swapped column shows.
  knight.skill_class = 1;
  knight.level = 7;
  knight.experience = 123456;
  knight.on_now = 1;
  PlayerRecord mage = Character("Ysolde");
  mage.skill_class = 2;
  // Any nonzero `dead` shows as Dead here.
  mage.dead = 5;
  WriteRecords("PLAYER.DAT", {knight, mage});
  PlayerRecord thief = Character("Grubb");
  thief.skill_class = 3;
  // This record is read from NPC.DAT; its row shows "Qelvaran" where the PLAYER.DAT rows show a
  // number.
  snprintf(thief.real_name, sizeof thief.real_name, "NPC");
  WriteRecords("NPC.DAT", {thief});

  const std::string header = "  Number   " + Padded("Player's Name", 20) +
                             "   Class  Level  Experience  Status  On Now?";
  struct Case {
    const char* which;
    const char* heading;
    std::vector<std::string> rows;  // from row 5 on
  } cases[] = {
      {"0", "Listing of all YOLM Players.",
       {Padded("    1) -   " + Padded("Sir Bors", 20) + "   Knight    7       123456  Alive     Yes", 80),
        Padded("    2) -   " + Padded("Ysolde", 20) + "   Mage     12            0  Dead      No", 80),
        Padded("Qelvaran   " + Padded("Grubb", 20) + "   Thief    12            0  Alive     No", 80)}},
      {"1", "Listing of all Qelvarans.",
       {Padded("Qelvaran   " + Padded("Grubb", 20) + "   Thief    12            0  Alive     No", 80),
        Padded("DONE", 80)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("which ") + c.which);
    Terminal& t = Start({"list", c.which});
    ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
    EXPECT_EQ(t.row(1), Padded(c.heading, 80));
    EXPECT_EQ(t.row(3), Padded(header, 80));
    // 79 box-drawing cells and a blank in column 80.
    EXPECT_EQ(t.row(4), Repeated("\u2500", 79) + " ");
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(t.row(5 + static_cast<int>(i)), c.rows[i]);
    // A list shorter than a page ends without a pause.
    EXPECT_EQ(CountOf(t.raw(), kPausePrompt), 0);
    EXPECT_EQ(t.wait_exit(), 0);
  }
  // The list reads into a record of its own: the opponent stays as it was.
  Terminal& t = Start({"list", "0"});
  ASSERT_TRUE(t.wait_for("OPPONENT=Keeper NODE=3")) << t.screen_text();
}

TEST_F(UiDriverTest, ListColoursItsColumns) {
  PlayerRecord knight = Character("Sir Bors");
  knight.skill_class = 1;
  knight.on_now = 1;
  knight.dead = 5;
  WriteRecords("PLAYER.DAT", {knight});
  Terminal& t = Start({"list", "0"});
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
  EXPECT_EQ(t.cell(5, 5).attr, 0x0A);   // the number, bright green
  EXPECT_EQ(t.cell(5, 12).attr, 0x0F);  // the name, bright white
  EXPECT_EQ(t.cell(5, 35).attr, 0x09);  // "Knight", bright blue
  // row() strings count from 0 and cell() columns from 1, so substr(60, 4) and cell(5, 61) start
  // at the same letter.
  EXPECT_EQ(t.row(5).substr(60, 4), "Dead");
  EXPECT_EQ(t.cell(5, 61).attr, 0x04);  // "Dead", red
  EXPECT_EQ(t.row(5).substr(70, 3), "Yes");
  EXPECT_EQ(t.cell(5, 71).attr, 0x8C);  // bright red flashing
}

TEST_F(UiDriverTest, PlayersInfoRows) {
  // Every shown field gets a distinct value, so a field read into the wrong place shows; the
  // level, hit points, weapon and armour come from the drivers' character.
  PlayerRecord hero = Character("Hero");
  hero.gems = 7;
  hero.gold = 1234;
  hero.bank = 99;
  hero.forest_fights = 15;
  hero.player_fights = 3;
  hero.strength = 20;
  hero.defense = 11;
  hero.lays = 2;
  hero.charm = 8;
  hero.experience = 4567;
  hero.player_kills = 1;
  hero.game_wins = 4;
  hero.kids = 2;
  // Skill 0 is left at zero and shows "None", as do the uses of skills 0 and 2; note the two
  // spacings of "Use Points".
  hero.skill_points[1] = 3;
  hero.skill_points[2] = 5;
  hero.skill_uses[1] = 2;
  // Class 2 names Mystical in the "interested in" line; horse 1 adds the Horse line, and --fairy
  // the Fairy line.
  hero.skill_class = 2;
  hero.horse = 1;

  const std::vector<std::string> rows = {
      "Hero's (Male) Information",
      Repeated("\u2500", 79) + " ",
      "  Gems on Hand  : " + Padded("7", 17) + "  Hit Points           : 30 of 40",
      "  Gold on hand  : " + Padded("1234", 17) + "  Gold in bank         : 99",
      "  Forest Fights : " + Padded("15", 17) + "  Player Fights Left   : 3",
      "",
      "  Weapon        : " + Padded("Short Sword", 17) + "  Attack Strength      : 20",
      "  Armour        : " + Padded("Leather Vest", 17) + "  Defensive Strength   : 11",
      "  Total Lays    : " + Padded("2", 17) + "  Charm                : 8",
      "  Experience    : " + Padded("4567", 17) + "  Current Player Level : 12",
      "  Player Kills  : " + Padded("1", 17) + "  Total Game Wins      : 4",
      "",  // the spouse row: checked per case below
      "",
      std::string(29, ' ') + "Player Skills",
      "  Death Knight   : " + Padded("None", 17) + "  Use Points         : None",
      "  Mystical      : " + Padded("3", 17) + "  Use Points           : 2",
      "  Thieving      : " + Padded("5", 17) + "  Use Points         : None",
      "",
      "  You are currently interested in Mystical Skills.",
      "  You are travelling with a Horse.",
      "  You currently have a Fairy.",
      "",
      std::string(25, ' ') + "< Press any key to continue >",
  };
  struct Case {
    int16_t married_to;
    const char* spouse;
  } cases[] = {{-1, "Not Married"}, {1, "Ysolde"}, {5, "Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spouse);
    hero.married_to = c.married_to;
    WriteRecords("PLAYER.DAT", {hero, Character("Ysolde")});
    Terminal& t = Start({"--fairy", "playersinfo"});
    ASSERT_TRUE(t.wait_for(kPausePrompt)) << t.screen_text();
    for (size_t i = 0; i < rows.size(); ++i) {
      // Screen rows count from 1; row 12 is index 11, the spouse row.
      const int row = static_cast<int>(i) + 1;
      if (row == 12)
        EXPECT_EQ(t.row(row), Padded("  Married to    : " + Padded(c.spouse, 17) + "  Number of Your Kids  : 2", 80));
      else
        EXPECT_EQ(t.row(row), Padded(rows[i], 80)) << "row " << row;
    }
    EXPECT_EQ(t.cell(1, 1).attr, 0x0A);   // the name, bright green
    EXPECT_EQ(t.cell(3, 3).attr, 0x02);   // a label, dark green
    EXPECT_EQ(t.cell(3, 19).attr, 0x0A);  // its value, bright green
    // Column 28 is the first letter of the prompt's text, after 25 blanks and "< ".
    EXPECT_EQ(t.cell(23, 28).attr, 0x0A); // the pause prompt
    t.type(" ");
    EXPECT_TRUE(t.wait_for("DONE"));
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST_F(UiDriverTest, PlainCallersGetADashedRule) {
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  Terminal& t = Start({"--plain", "playersinfo"});
  ASSERT_TRUE(t.wait_for(kPausePrompt)) << t.screen_text();
  int heading = 1;
  while (heading < 25 && t.row(heading).find("Hero's (Male) Information") == std::string::npos) ++heading;
  EXPECT_EQ(t.row(heading + 1), std::string(79, '-') + " ") << t.screen_text();
}

TEST_F(UiDriverTest, ViewInfoShowsWhatWasPaidFor) {
  // The payment boundaries in the table, 120, 600, 1200 and 12000, are 10, 50, 100 and 1000 times
  // the subject's level of 12.
  PlayerRecord subject = Character("Ysolde");  // level 12
  subject.weird_event = 5;
  const char* refusal = "You will have to pay me more than that to find out anything about Ysolde!";
  const char* block1 = "Player Name  : Ysolde";
  const char* block2 = "Married to            : Not Married";
  const char* block3 = "Fights left       : 0";
  const char* block4 = "Gold in Hand      : 0";
  const char* block5 = "Thieving Skills Left     : 0";
  const char* block6 = "You have given me so much money, that I will tell you everything else I know!";
  struct Case {
    const char* paid;
    const char* full;
    std::vector<const char*> shown, hidden;
    int pauses;
  } cases[] = {
      {"119", "0", {refusal, "Remeber, I know how strong"}, {block1, block2}, 1},
      {"120", "0", {block1}, {refusal, block2}, 1},
      {"600", "0", {block1, block2}, {block3}, 1},
      {"1200", "0", {block1, block2, block3}, {block4}, 2},
      {"11999", "0", {block1, block2, block3, block4, block5}, {block6}, 2},
      {"12000", "0", {block5, block6, "Should Weird Event Occur? : Yes", "Time Player Entered YOLM  : 12:34"}, {}, 3},
      {"0", "1", {block1, block2, block3, block4, block5}, {refusal, block6}, 2},
      {"1199", "1", {block5}, {block6}, 2},
      {"1200", "1", {block5, block6}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("paid ") + c.paid + " full " + c.full);
    WriteRecords("PLAYER.DAT", {Character("Hero"), subject});
    // Arguments: the subject's record number 1, the amount paid, and the flag that adds the full
    // report.
    Terminal& t = Start({"viewinfo", "1", c.paid, c.full});
    // The number of pauses is the number of report pages: 1, 2 or 3 in the table.
    EXPECT_EQ(AnswerPausesUntilDone(t), c.pauses);
    const std::string text = WithoutEscapes(t.raw());
    for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s;
    for (const char* s : c.hidden) EXPECT_EQ(text.find(s), std::string::npos) << s;
    // The screen before the report is back.
    EXPECT_TRUE(t.wait_for("REPORT FOLLOWS")) << t.screen_text();
    // After the last pause the screen from before the report is drawn again, without the report's
    // heading.
    EXPECT_EQ(t.screen_text().find("This is what I will tell you."), std::string::npos);
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

// Every row of the report's pages, so that a changed label, spacing, line end
// or field shows: a fully paid report on a character whose fields all differ,
// and the refusal.
TEST_F(UiDriverTest, ViewInfoPagesRowByRow) {
  PlayerRecord subject = Character("Ysolde");  // level 12
  // Every field differs from the others and from the drivers' defaults, so a field shown under the
  // wrong label shows.
  subject.sex = 5;
  subject.on_now = 1;
  subject.dead = 5;
  subject.player_kills = 3;
  subject.experience = 4567;
  subject.game_wins = 2;
  subject.lays = 6;
  // 0 is the first record written below, so the spouse row reads Hero.
  subject.married_to = 0;  // the roster's head: Hero
  subject.kids = 1;
  subject.last_day_played = 40;
  subject.last_day_reincarnated = 9;
  subject.defense = 11;
  subject.strength = 20;
  subject.charm = 8;
  subject.forest_fights = 15;
  subject.player_fights = 4;
  subject.seen_master = 5;
  subject.gold = 1234;
  subject.bank = 99;
  subject.gems = 7;
  subject.horse = 1;
  subject.skill_class = 2;
  for (int i = 0; i < 3; ++i) {
    // Points 1, 3, 5 and uses 2, 4, 6: a swapped index or array shows as a wrong number.
    subject.skill_points[i] = static_cast<uint8_t>(2 * i + 1);
    subject.skill_uses[i] = static_cast<uint8_t>(2 * i + 2);
  }
  subject.flirted = 5;
  subject.seen_violet = 5;
  subject.weapon_number = 3;
  subject.armour_number = 2;
  subject.weird_event = 5;
  subject.last_day_on = 41;

  const std::string heading = "This is what I will tell you.";
  const std::string rule = Repeated("\u2500", 79) + " ";
  const std::string pause = std::string(25, ' ') + "< " + kPausePrompt + " >";
  using Page = std::vector<std::string>;  // rows from row 1 on
  struct Case {
    const char* paid;
    std::vector<Page> pages;
  } cases[] = {
      {"119",
       {{heading, rule, "You will have to pay me more than that to find out anything about Ysolde!", "",
         "Remeber, I know how strong your opponents are and you must pay more for",
         "information about stronger opponents.", pause}}},
      {"12000",
       {{heading, rule, "Player Name  : Ysolde", "Player Sex   : Female",
         "Is Player On Now?         : Yes", "Is the Player in the Inn? : No",
         "Is the Player Dead?       : Yes", "", "Player Kills : 3", "Experience   : 4567",
         "Game Wins    : 2", "Total Lays   : 6", "", "Married to            : Hero",
         "Number of Kids        : 1", "Last Day Played       : 40", "Last Day Reincarnated : 9",
         "Hit Points   : ( 30 of 40 )", "Defense      : 11", "Strength     : 20", "Charm        : 8",
         pause},
        {heading, rule, "Fights left       : 15", "Human Fights left : 4", "Weapon Name       : Short Sword",
         "Armour Name       : Leather Vest", "Players Level     : 12", "Seen the Master?  : Yes",
         "Seen the Dragon?  : No", "Gold in Hand      : 1234", "Gold in Bank      : 99",
         "Gems on Hand      : 7", "Does the Player Have a Horse? : Yes", "",
         "Player is currently interested in : Mystical Skills", "Death Knight Skills      : 1",
         "Death Knight Skills Left : 2", "Mystical Skills          : 3", "Mystical Skills Left     : 4",
         "Thieving Skills          : 5", "Thieving Skills Left     : 6", pause},
        {"You have given me so much money, that I will tell you everything else I know!", rule,
         "Flirted with another player? : Yes", "Seen Bard     : No", "Seen Violet   : Yes",
         "Weapon Number : 3", "Armour Number : 2", "Has Player Done Secret?   : No",
         "Should Weird Event Occur? : Yes", "Time Player Entered YOLM  : 12:34",
         "Last Day On Stat used     : 41", pause}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("paid ") + c.paid);
    WriteRecords("PLAYER.DAT", {Character("Hero"), subject});
    Terminal& t = Start({"viewinfo", "1", c.paid, "0"});
    for (size_t p = 0; p < c.pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      // Waits until pause p + 1 has been shown, so page p is fully drawn before its rows are read.
      ASSERT_TRUE(t.wait_until([&] { return CountOf(t.raw(), kPausePrompt) > static_cast<int>(p); }))
          << t.screen_text();
      const Page& page = c.pages[p];
      for (size_t r = 0; r < page.size(); ++r)
        EXPECT_EQ(t.row(static_cast<int>(r) + 1), Padded(page[r], 80)) << "row " << r + 1;
      EXPECT_EQ(t.cell(1, 1).attr, 0x0A);  // the heading, bright green
      // Row 18 on the first page is the Hit Points row; its columns 18, 21, 24 and 27 fall on
      // "30", "of", "40" and ")".
      if (p == 0 && c.pages.size() > 1) {  // the first page of a paid report
        EXPECT_EQ(t.cell(3, 1).attr, 0x02);   // a label, dark green
        EXPECT_EQ(t.cell(3, 16).attr, 0x0A);  // its value, bright green
        EXPECT_EQ(t.cell(18, 18).attr, 0x0A); // hit points
        EXPECT_EQ(t.cell(18, 21).attr, 0x02); //   " of "
        EXPECT_EQ(t.cell(18, 24).attr, 0x0A); //   the most
        EXPECT_EQ(t.cell(18, 27).attr, 0x02); //   ")"
      }
      // Answers this page's pause, which draws the next page.
      t.type(" ");
    }
    ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
    // One pause per page and no others.
    EXPECT_EQ(CountOf(t.raw(), kPausePrompt), static_cast<int>(c.pages.size()));
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

}  // namespace

// ---- Hostile names ----

// A name is text from outside: its backquotes, colour names, percent signs
// and control bytes can neither garble the format around it nor another
// column.  (Colour names in a name still switch colour.)
namespace {

// `name` is what is written to the record; `shown` is what the screens must display after reading
// it.
struct HostileName {
  const char* name;
  const char* shown;
};

// The record reader takes the host game's colour codes (a backquote and the
// character after it) out of a name, so backquotes reach these screens only
// as what is left of them.
const HostileName kHostileNames[] = {
    {"Bob`s", "Bob"},
    {"`red`Evil", "edvil"},
    {"Ev`il`s", "Evl"},
    {"100%s%n%x", "100%s%n%x"},
    {"Ab\x1b[2J\x07" "c\r\n", "Ab[2Jc"},
    {"x``y`", "xy"},
    {"%-30s%c%%", "%-30s%c%%"},
};

}  // namespace

TEST_F(UiDriverTest, HostileNamesOnTheInformationScreen) {
  for (const HostileName& h : kHostileNames) {
    SCOPED_TRACE(h.name);
    WriteRecords("PLAYER.DAT", {Character(h.name)});
    Terminal& t = Start({"playersinfo"});
    ASSERT_TRUE(t.wait_for(kPausePrompt)) << t.screen_text();
    // The name fills the same place in the heading whatever it held; escape, bell, CR and LF bytes
    // are not passed through.
    EXPECT_EQ(t.row(1), Padded(std::string(h.shown) + "'s (Male) Information", 80));
    EXPECT_EQ(t.row(2), Repeated("\u2500", 79) + " ");
    EXPECT_EQ(t.row(3).substr(0, 18), "  Gems on Hand  : ");
    // Column strlen(shown) + 4 is the "(" after "'s ": the format's colour is back after the name.
    EXPECT_EQ(t.cell(1, static_cast<int>(strlen(h.shown)) + 4).attr, 0x02) << "the format's own colour";
    t.type(" ");
    EXPECT_TRUE(t.wait_for("DONE"));
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST_F(UiDriverTest, HostileNamesInThePlayersList) {
  std::vector<PlayerRecord> players;
  for (const HostileName& h : kHostileNames) players.push_back(Character(h.name));
  WriteRecords("PLAYER.DAT", players);
  Terminal& t = Start({"list", "0"});
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen_text();
  for (size_t i = 0; i < std::size(kHostileNames); ++i) {
    // Rows start at 5, under the heading, column line and rule; each number is right-aligned in
    // four columns after one blank.
    const int row = 5 + static_cast<int>(i);
    char number[24];
    snprintf(number, sizeof number, "%4zu", i + 1);
    // The name takes its 20 columns and the class column starts where it
    // always does.
    const std::string want =
        " " + std::string(number) + ") -   " + Padded(kHostileNames[i].shown, 20) + "   Thief ";
    EXPECT_EQ(t.row(row).substr(0, want.size()), want) << t.screen_text();
  }
}

// ---- Keys that come as escape sequences ----

namespace {

// Waits until the driver sleeps in a wait for input (so that keys typed now
// are not thrown away as typed ahead).
bool WaitingForInput(Terminal& t) {
  // The Linux kernel's wait channel for the driver's process, which names the poll call while the
  // process sleeps in it.
  const std::string wchan = "/proc/" + std::to_string(t.pid()) + "/wchan";
  return t.wait_until([&] { return ReadWholeFile(wchan).find("poll") != std::string::npos; });
}

}  // namespace

// At a hot-key menu an arrow, editing or function key is one key that
// selects nothing, also when its bytes come in separate reads.
TEST_F(UiDriverTest, MenuTakesNoLetterOfAnEscapeSequence) {
  // Cursor keys in both CSI and SS3 forms, tilde-numbered editing and function keys, and forms
  // with extra brackets or parameters.
  const std::vector<std::string> sequences = {
      "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOD", "\x1b[H", "\x1b[F",
      "\x1b[1~", "\x1b[2~", "\x1b[3~", "\x1b[4~", "\x1b[5~", "\x1b[6~", "\x1bOP", "\x1bOS",
      "\x1b[15~", "\x1b[24~", "\x1b[[A", "\x1b[1;5C", "\x1b[99~"};
  WriteRecords("PLAYER.DAT", {Character("Hero")});
  Terminal& t = Start({"menuloop"});
  ASSERT_TRUE(t.wait_for("MENU")) << t.screen_text();
  int answered = 0;
  // Each sequence is sent once in one write and once spread over separate writes, so a sequence
  // split across reads is still one key.
  for (bool split : {false, true}) {
    for (const std::string& seq : sequences) {
      // Keys typed before the menu waits are discarded, so each sequence is sent only once the
      // driver sleeps in its wait.
      ASSERT_TRUE(WaitingForInput(t));
      if (split)
        t.type_slowly(seq + "z", 10);
      else
        t.type(seq + "z");
      ++answered;
      ASSERT_TRUE(t.wait_until([&] { return CountOf(t.raw(), "KEY=") == answered; }))
          << WithoutEscapes(t.raw());
      // Each sequence followed by "z" yields exactly one more KEY=, and it is Z: the sequence
      // selected nothing and did not swallow the z.
      EXPECT_EQ(CountOf(t.raw(), "KEY=Z"), answered) << WithoutEscapes(t.raw());
    }
  }
  ASSERT_TRUE(WaitingForInput(t));
  // q ends the menu loop, and the driver exits with 0.
  t.type("q");
  EXPECT_EQ(t.wait_exit(), 0);
}
