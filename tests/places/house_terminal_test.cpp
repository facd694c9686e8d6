// Whole visits to the boardinghouse through the terminal: drinks up to
// Garmond's hand, the meal, tips and the silverware, the dance, madame Vorna's
// rooms and answers, the courier, the wall, and hang-ups at its prompts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "places/trail_board.h"

namespace {

using House = TrailBoard;

constexpr int16_t kFlowers = -14;
constexpr int16_t kSilverware = -15;
constexpr int16_t kCaller = 2;  // Grimjaw, level 6

const char* const kLobby = "L)eave";
const char* const kTrail = "J)ourney back";
const char* const kTable = "R)eturn to the lobby";
const char* const kPause = "Press any key to continue";

// Follows `path`: for each step waits for the text, then types the keys.
bool Walk(Terminal& t, const std::vector<std::pair<const char*, std::string>>& path) {
  for (const auto& [text, keys] : path) {
    if (!Answer(t, text, keys)) {
      ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << t.screen_text();
      return false;
    }
  }
  return true;
}

// From the trail into the lobby.
bool IntoLobby(Terminal& t) {
  t.clear_raw();
  return Walk(t, {{kTrail, "E"}}) && t.wait_for(kLobby, House::kTimeout);
}

// Waits for `text`, clearing the raw output first so an older copy of it on
// the screen does not count.
bool Next(Terminal& t, const char* text) {
  t.clear_raw();
  return t.wait_for_raw(text, House::kTimeout);
}

// Three drinks a visit; the fourth accepted one brings Garmond, who shows the
// caller out to the trail without charging him.  Entering again resets the
// count.  Each drink costs level x 10 and heals level x 2.
TEST_F(House, DrinksUpToGarmondsHand) {
  players[kCaller].hit_points = 50;  // of 120
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "G"}}));
  for (int drink = 1; drink <= 3; ++drink) {
    SCOPED_TRACE(drink);
    ASSERT_TRUE(Walk(t, {{kTable, "G"}, {"Do you get the drink", "Y"}, {"That hit the spot", " "}}));
    ASSERT_TRUE(Next(t, "eturn to the lobby"));
    EXPECT_EQ(Stored(kCaller).gold, 6000 - 60 * drink);
    EXPECT_EQ(Stored(kCaller).hit_points, 50 + 12 * drink);
  }
  ASSERT_TRUE(Walk(t, {{kTable, "G"}, {"Do you get the drink", "Y"}, {"escorts you to the door", " "}}));
  ASSERT_TRUE(t.wait_for(kTrail, kTimeout));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 180);

  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "G"}, {kTable, "G"}, {"Do you get the drink", "Y"}, {"That hit the spot", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 240);
}

// A caller with exactly the price drinks and is left with 0; one with less is
// refused and nothing changes.
TEST_F(House, ADrinkTakesTheLastCoin) {
  players[kCaller].gold = 60;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "G"}, {kTable, "G"}, {"Do you get the drink", "Y"}, {"That hit the spot", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 0);
  ASSERT_TRUE(Walk(t, {{kTable, "G"}, {"can't afford to order a drink", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 0);
}

// One meal a visit for level x 50, healing level x 10 up to the maximum.
TEST_F(House, OneMealAVisit) {
  players[kCaller].hit_points = 100;  // of 120
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "G"}, {kTable, "O"}, {"Do you get the meal", "Y"}, {"That hit the spot", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 300);
  EXPECT_EQ(Stored(kCaller).hit_points, 120);
  ASSERT_TRUE(Walk(t, {{kTable, "O"}, {"Do you get the meal", "Y"}, {"already served you a meal", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 300);
}

// Tipping 0 does nothing at all; more than the gold is refused with the gold
// held; a tip is taken from the gold and written.
TEST_F(House, TipsForTheDancer) {
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "G"}, {kTable, "T"}, {"give the dancer?", "0\r"}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(t.raw().find(kPause), std::string::npos);
  ASSERT_TRUE(Walk(t, {{kTable, "T"}, {"give the dancer?", "6001\r"}, {"You only have", ""}}));
  EXPECT_NE(t.screen_text().find("You only have 6000 gold!"), std::string::npos) << t.screen_text();
  ASSERT_TRUE(Walk(t, {{kPause, " "}, {kTable, "T"}, {"give the dancer?", "700\r"}, {"Thanks for the tip", ""}}));
  ASSERT_TRUE(Walk(t, {{kPause, " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).gold, 5300);
}

// S works whether its line was shown or not.  A clean theft puts the
// silverware in the pack at once; a caught one ends at the trail with nothing
// taken.  The shady figure buys the silverware for level x level x 100.
TEST_F(House, TheSilverwareAndTheShadyFigure) {
  bool stolen = false, caught = false;
  for (unsigned seed = 1; seed < 20 && !(stolen && caught); ++seed) {
    TearDown();
    SetUp();
    auto term = Enter(1, kCaller, false, seed);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(IntoLobby(t));
    ASSERT_TRUE(Walk(t, {{kLobby, "G"}, {kTable, "S"}}));
    ASSERT_TRUE(t.wait_until([&] {
      return t.raw().find("You're in luck") != std::string::npos ||
             t.raw().find("learn some manners") != std::string::npos;
    }, kTimeout));
    if (t.raw().find("You're in luck") != std::string::npos) {
      stolen = true;
      EXPECT_EQ(Stored(kCaller).item_ids[0], kSilverware);
      ASSERT_TRUE(Walk(t, {{kPause, " "}, {kTable, "R"}, {kLobby, "D"}, {"o upstairs", "T"},
                           {"ell your stolen silverware", "S"}, {"Do you agree", "Y"}, {"splendid bargain", " "}}));
      ASSERT_TRUE(Next(t, "uietly slip away"));
      EXPECT_EQ(Stored(kCaller).item_ids[0], 0);
      EXPECT_EQ(Stored(kCaller).gold, 6000 + 3600);
    } else {
      caught = true;
      ASSERT_TRUE(Walk(t, {{kPause, " "}}));
      ASSERT_TRUE(t.wait_for(kTrail, kTimeout));
      EXPECT_EQ(Stored(kCaller).item_ids[0], 0);
      EXPECT_EQ(Stored(kCaller).gold, 6000);
    }
  }
  EXPECT_TRUE(stolen);
  EXPECT_TRUE(caught);
}

// Below charm 10 a dance is free and adds one charm; from 10 on it costs
// charm x 100 and only Y pays.
TEST_F(House, TheParlorDanceAndCharm) {
  players[kCaller].charm = 9;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "D"}, {"one dance, but don't", ""}, {kPause, " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).charm, 10);
  EXPECT_EQ(Stored(kCaller).gold, 6000);
  ASSERT_TRUE(Walk(t, {{"eturn to the lobby", "D"}, {"For 1000 gold", ""}, {"pay for the dance", "\r"},
                       {"your loss", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).charm, 10);
  ASSERT_TRUE(Walk(t, {{"eturn to the lobby", "D"}, {"pay for the dance", "Y"}, {"enchanted melody", " "}}));
  ASSERT_TRUE(Next(t, "eturn to the lobby"));
  EXPECT_EQ(Stored(kCaller).charm, 11);
  EXPECT_EQ(Stored(kCaller).gold, 5000);
}

// Renting a room: gold equal to the price is not enough; more pays, and the
// companion waits behind the door named.  Kicking her out rests the caller;
// after her, no door finds her again.
TEST_F(House, RentingARoomAndItsCompanion) {
  players[kCaller].gold = 180000;  // 6 x 6 x 5000
  players[kCaller].hit_points = 10;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "P"}, {"couldn't afford it", " "}}));
  ASSERT_TRUE(Next(t, "ay goodbye"));
  EXPECT_EQ(Stored(kCaller).gold, 180000);
  t.hangup();
  t.wait_exit(kTimeout);

  players[kCaller].gold = 180001;
  auto again = Enter();
  ASSERT_TRUE(again);
  Terminal& u = *again;
  ASSERT_TRUE(IntoLobby(u));
  ASSERT_TRUE(Walk(u, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "P"}, {"Do you agree", "Y"},
                       {"Go upstairs to room #", ""}}));
  const std::string screen = u.screen_text();
  const size_t at = screen.find("room #");
  ASSERT_NE(at, std::string::npos);
  const char door = screen[at + 6];
  ASSERT_TRUE(door >= '1' && door <= '6') << screen;
  EXPECT_EQ(Stored(kCaller).gold, 1);
  ASSERT_TRUE(Walk(u, {{kPause, " "}, {"ay goodbye", "S"}, {"eturn to the lobby", "R"}, {kLobby, "U"},
                       {kPause, " "}, {"Which door", std::string(1, door)}, {"lying on the bed", "K"},
                       {"drift off to sleep", ""}, {kPause, " "}}));
  ASSERT_TRUE(Next(u, "Which door"));
  const PlayerRecord rested = Stored(kCaller);
  EXPECT_GE(rested.hit_points, 10);
  EXPECT_LE(rested.hit_points, 120);
  // The same door now leads elsewhere: a knock or a wrong room.
  u.type(std::string(1, door));
  ASSERT_TRUE(u.wait_until([&] {
    return u.raw().find("knock at the door") != std::string::npos ||
           u.raw().find("You open the door to find ...") != std::string::npos;
  }, kTimeout));
  EXPECT_EQ(u.raw().find("lying on the bed"), std::string::npos);
}

// Madame Vorna's answers: a highlighted topic is answered from the help file,
// an unknown one gets one of her replies, a blank line ends the questions,
// and foul language (also inside another word) ends the visit through the
// exit: the record written, the presence gone, the exit run once.
TEST_F(House, MadameVornasAnswersAndTheBadWordExit) {
  players[kCaller].on_now = 1;
  auto term = Enter(1, kCaller, false, 7, true);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "Q"},
                       {"information on?", "anything\r"}, {"A blank line quits", ""}}));
  t.type("what about garmond?\r");
  ASSERT_TRUE(t.wait_for("keeps the door", kTimeout)) << t.screen_text();
  t.type("          \r");  // ten spaces end the questions
  ASSERT_TRUE(Walk(t, {{"ay goodbye", "Q"}, {"information on?", "\r"}}));
  // Eleven spaces are no blank line: they are looked up, and found nowhere.
  ASSERT_TRUE(t.wait_for("A blank line quits", kTimeout));
  t.clear_raw();
  t.type("           \r");
  const char* const replies[] = {"not familiar", "don't know anything", "something to do with",
                                 "ask someone else", "my employees", "really want to know",
                                 "another topic", "didn't hear you", "No one knows", "know everything"};
  ASSERT_TRUE(t.wait_until([&] {
    for (const char* r : replies)
      if (t.raw().find(r) != std::string::npos) return true;
    return false;
  }, kTimeout)) << t.screen_text();
  t.type("play the bass\r");
  ASSERT_TRUE(Walk(t, {{"foul language", ""}, {kPause, " "}}));
  EXPECT_EQ(t.wait_exit(kTimeout), 0);
  EXPECT_FALSE(Exists(module + "KWO_IGMS.1"));
  EXPECT_EQ(ExitsLogged(1), 1);
}

// The courier from the lobby: a deposit of 100 credits 98; a withdrawal
// asking more than the bank holds moves all of it, less the fee.
TEST_F(House, TheCourierDepositsAndWithdraws) {
  players[kCaller].bank = 101;
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "P"}, {"eturn", "D"}, {"Deposit how many of your 6000", "100\r"},
                       {"certificate of deposit", " "}}));
  ASSERT_TRUE(Next(t, ")eave"));
  EXPECT_EQ(Stored(kCaller).gold, 5900);
  EXPECT_EQ(Stored(kCaller).bank, 199);
  ASSERT_TRUE(Walk(t, {{kLobby, "P"}, {"eturn", "W"}, {"Withdraw how many of your 199", "500\r"},
                       {"leaves abruptly", " "}}));
  ASSERT_TRUE(Next(t, ")eave"));
  EXPECT_EQ(Stored(kCaller).gold, 5900 + 197);
  EXPECT_EQ(Stored(kCaller).bank, 0);
  // A cancel changes nothing and asks for no key.
  ASSERT_TRUE(Walk(t, {{kLobby, "P"}, {"eturn", "D"}, {"Deposit how many", "0\r"}}));
  ASSERT_TRUE(Next(t, ")eave"));
  EXPECT_EQ(t.raw().find(kPause), std::string::npos);
  EXPECT_EQ(Stored(kCaller).gold, 5900 + 197);
}

// The wall in the basement: a first visit makes the file; a saying typed
// there becomes its first record.
TEST_F(House, TheWallTakesASaying) {
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "E"}, {"words of wisdom", "y"},
                       {"Enter your saying now", "Grimjaw was here too\r"}, {"Press any key to continue", " "}}));
  ASSERT_TRUE(t.wait_for("o upstairs", kTimeout));
  const std::string wall = ReadWholeFile(module + "VORNWALL.DAT");
  ASSERT_EQ(wall.size(), 1420u);
  EXPECT_EQ(std::string(wall.c_str()), "Grimjaw was here too");
  EXPECT_EQ(std::string(wall.c_str() + 71 * 5), "`bright red`V`red`orna`bright blue` was here!");
}

// The back way out of the basement leads to the trail, not the lobby.
TEST_F(House, TheBackWayLeadsToTheTrail) {
  auto term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(IntoLobby(t));
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "L"}, {"After things cool down", " "}}));
  ASSERT_TRUE(t.wait_for(kTrail, kTimeout));
}

// A hang-up at any prompt of the house ends the visit through the exit: the
// record is written (a lost carrier clears the on-line flag), the node's
// presence goes, and the exit runs once.
TEST_F(House, HangUpAtAnyPromptEndsTheVisitCleanly) {
  struct Case {
    const char* where;
    std::vector<std::pair<const char*, std::string>> path;
  } cases[] = {
      {"lobby", {{kTrail, "E"}, {kLobby, ""}}},
      {"drink question", {{kTrail, "E"}, {kLobby, "G"}, {kTable, "G"}, {"Do you get the drink", ""}}},
      {"tip amount", {{kTrail, "E"}, {kLobby, "G"}, {kTable, "T"}, {"give the dancer?", "12"}}},
      {"dance price", {{kTrail, "E"}, {kLobby, "V"}, {"eturn to the lobby", "D"}, {"pay for the dance", ""}}},
      {"madame", {{kTrail, "E"}, {kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", ""}}},
      {"question", {{kTrail, "E"}, {kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "Q"},
                    {"information on?", "x\r"}, {"A blank line quits", "gar"}}},
      {"courier amount", {{kTrail, "E"}, {kLobby, "P"}, {"eturn", "D"}, {"Deposit how many", "5"}}},
      {"basement", {{kTrail, "E"}, {kLobby, "D"}, {"o upstairs", ""}}},
      {"wall saying", {{kTrail, "E"}, {kLobby, "D"}, {"o upstairs", "E"}, {"words of wisdom", "y"},
                       {"Enter your saying now", "half a say"}}},
      {"shady figure", {{kTrail, "E"}, {kLobby, "D"}, {"o upstairs", "T"}, {"uietly slip away", ""}}},
      {"hallway", {{kTrail, "E"}, {kLobby, "U"}, {kPause, " "}, {"Which door", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    players[kCaller].on_now = 1;
    players[kCaller].charm = 20;
    auto term = Enter(1, kCaller, false, 7, true);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(Walk(t, c.path));
    t.hangup();
    t.wait_exit(kTimeout);
    ASSERT_FALSE(t.running());
    EXPECT_EQ(Stored(kCaller).on_now, 0);
    EXPECT_FALSE(Exists(module + "KWO_IGMS.1"));
    EXPECT_EQ(ExitsLogged(1), 1);
  }
}

}  // namespace
