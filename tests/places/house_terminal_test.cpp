// Whole visits to the boardinghouse through the terminal: drinks up to
// Garmond's hand, the meal, tips and the silverware, the dance, madame Vorna's
// rooms and answers, the courier, the wall, and hang-ups at its prompts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/board.h"
#include "common/press.h"
#include "common/test_character.h"
#include "items/item_record.h"
#include "world/action_record.h"

namespace {

namespace fs = std::filesystem;

PlayerRecord Character(const char* name, int16_t level) {
  PlayerRecord r = TestCharacter(name, level);
  r.forest_fights = 10;
  return r;
}

// A board in one directory (host and module): PLAYER.DAT with Ann (level 1),
// Brom (level 4) and the caller Grimjaw (record 2, level 6), the module's data
// files, and the house driver started on it in the lobby.
class House : public BoardTest {
 public:
  static constexpr int kTimeout = 20000;

  void SetUp() override {
    dir = dir_.path() + "/";
    CopyModuleData(dir);
    // The special items the house hands out (record -item of SPECIAL.DAT).
    std::string special;
    for (int i = 0; i <= 20; ++i) {
      TreasureRecord item{};
      std::snprintf(item.name, sizeof item.name, "Special %d", i);
      item.uses = 1;
      uint8_t bytes[TREASURE_RECORD_SIZE];
      encode_treasure(item, bytes);
      special.append(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
    WriteWholeFile(dir + "SPECIAL.DAT", special);
    players = {Character("Ann", 1), Character("Brom", 4), Character("Grimjaw", 6)};
    npcs.clear();
  }

  void WriteCharacters() {
    WriteRecords("PLAYER.DAT", players, "PLAYERS.INV");
    if (!npcs.empty()) WriteRecords("NPC.DAT", npcs);
  }

  // Starts the driver for the caller and waits for the lobby; null when it
  // never came.
  Terminal* Enter(unsigned seed = 7, std::vector<std::string> options = {}) {
    WriteCharacters();
    Terminal::Options o;
    o.argv = {HOUSE_DRIVER, dir_.path(), "--seed", std::to_string(seed)};
    o.argv.insert(o.argv.end(), options.begin(), options.end());
    o.cp437_wire = true;
    Terminal& term = Start(o);
    if (!term.wait_for(")eave", kTimeout)) {
      ADD_FAILURE() << "no lobby; the screen:\n" << term.screen_text();
      return nullptr;
    }
    return &term;
  }

  // Record `account` of `file`, with its pack from PLAYERS.INV.
  PlayerRecord Stored(int16_t account, const char* file = "PLAYER.DAT") const {
    return BoardTest::Stored(file, account, "PLAYERS.INV");
  }

  std::vector<PlayerRecord> players;
  std::vector<PlayerRecord> npcs;
  std::string dir;  // the board directory, '/'-terminated
};

constexpr int16_t kFlowers = -14;
constexpr int16_t kSilverware = -15;
constexpr int16_t kCaller = 2;  // Grimjaw, level 6

const char* const kLobby = "L)eave";
const char* const kTrail = "OUTSIDE";  // the driver, where the trail would be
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

// From outside into the lobby (again).
bool IntoLobby(Terminal& t) {
  t.clear_raw();
  t.type("E");
  return t.wait_for_raw(")eave", House::kTimeout);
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
    Terminal* term = Enter(seed);
    ASSERT_TRUE(term);
    Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "P"}, {"couldn't afford it", " "}}));
  ASSERT_TRUE(Next(t, "ay goodbye"));
  EXPECT_EQ(Stored(kCaller).gold, 180000);
  t.hangup();
  t.wait_exit(kTimeout);

  players[kCaller].gold = 180001;
  Terminal* again = Enter();
  ASSERT_TRUE(again);
  Terminal& u = *again;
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
// and foul language (a listed word on its own, not inside another word) ends
// the visit through the kit's exit.
TEST_F(House, MadameVornasAnswersAndTheBadWordExit) {
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  // Her reply ends its line, and a blank line comes before the next prompt.
  t.pump(200);
  for (int row = 1; row <= 25; ++row) {
    const std::string text = t.row(row);
    for (const char* r : replies) {
      if (text.find(r) == std::string::npos) continue;
      EXPECT_EQ(text[text.find_last_not_of(' ')], '"') << text;
      ASSERT_LT(row, 24);
      EXPECT_EQ(t.row(row + 1).find_first_not_of(' '), std::string::npos) << t.screen_text();
      EXPECT_EQ(t.row(row + 2).substr(0, 1), ":") << t.screen_text();
    }
  }
  // The game's own words go on; a listed word on its own ends the visit.
  t.clear_raw();
  t.type("the assassins, a massage, a man of class?\r");
  ASSERT_TRUE(t.wait_for_raw("\"", kTimeout));  // one of her replies
  t.pump(300);
  EXPECT_EQ(t.raw().find("foul language"), std::string::npos);
  t.type("damn you\r");
  ASSERT_TRUE(Walk(t, {{"foul language", ""}, {kPause, " "}}));
  EXPECT_EQ(t.wait_exit(kTimeout), 0);
}

// The courier from the lobby: a deposit of 100 credits 98; a withdrawal
// asking more than the bank holds moves all of it, less the fee.
TEST_F(House, TheCourierDepositsAndWithdraws) {
  players[kCaller].bank = 101;
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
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
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "E"}, {"words of wisdom", "y"},
                       {"Enter your saying now", "Grimjaw was here too\r"}, {"Press any key to continue", " "}}));
  ASSERT_TRUE(t.wait_for("o upstairs", kTimeout));
  const std::string wall = ReadWholeFile(dir + "VORNWALL.DAT");
  ASSERT_EQ(wall.size(), 1420u);
  EXPECT_EQ(std::string(wall.c_str()), "Grimjaw was here too");
  EXPECT_EQ(std::string(wall.c_str() + 71 * 5), "`bright red`V`red`orna`bright blue` was here!");
}

// The wall with graphics: each saying on a row of its own among rows 1-20,
// never past column 73; the caller's saying takes the row of the one that
// falls off.
TEST_F(House, TheWallScattersItsSayings) {
  std::string wall;
  for (int i = 0; i < 20; ++i) {
    std::string r = "Saying number " + std::to_string(i + 1) + " of the wall" + (i == 0 ? std::string(40, '!') : "");
    r.resize(71, '\0');
    wall += r;
  }
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  WriteWholeFile(dir + "VORNWALL.DAT", wall);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "E"}, {"words of wisdom", ""}}));
  std::vector<int> row_of(21, 0);
  for (int row = 1; row <= 25; ++row) {
    const std::string text = t.row(row);
    for (int i = 1; i <= 20; ++i) {
      const std::string saying = "Saying number " + std::to_string(i) + " of the wall";
      const size_t at = text.find(saying);
      if (at == std::string::npos) continue;
      EXPECT_EQ(row_of[i], 0) << "saying " << i << " twice";
      row_of[i] = row;
      const size_t last_col = at + saying.size() + (i == 1 ? 40 : 0);
      EXPECT_LE(last_col, 73u) << "saying " << i;
    }
  }
  std::vector<bool> taken(21, false);
  for (int i = 1; i <= 20; ++i) {
    ASSERT_GE(row_of[i], 1) << "saying " << i << " not shown:\n" << t.screen_text();
    ASSERT_LE(row_of[i], 20);
    EXPECT_FALSE(taken[row_of[i]]);
    taken[row_of[i]] = true;
  }
  t.type("y");
  ASSERT_TRUE(Answer(t, "Enter your saying now", "A brand new saying\r"));
  // The typed line shows in the window at once; wait for the wall's row.
  EXPECT_TRUE(t.wait_until(
      [&] { return t.row(row_of[20]).find("A brand new saying") != std::string::npos; }, kTimeout))
      << t.screen_text();
}

// The back way out of the basement leads to the trail, not the lobby.
TEST_F(House, TheBackWayLeadsToTheTrail) {
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "L"}, {"After things cool down", " "}}));
  ASSERT_TRUE(t.wait_for(kTrail, kTimeout));
}

// Upstairs to a door opened by chance behind which a companion knocks: the
// first seed whose first door brings one.  Null when none did.  `gold` below
// 0 keeps the caller's own; `dress` changes the caller further.
Terminal* ToAKnockWithGold(House& board, int32_t gold, const std::vector<std::string>& options = {},
                           const std::function<void(PlayerRecord&)>& dress = nullptr) {
  for (unsigned seed = 1; seed < 60; ++seed) {
    board.TearDown();
    board.SetUp();
    board.players[kCaller] = Character("Grimjaw", 6);
    if (gold >= 0) board.players[kCaller].gold = gold;
    if (dress) dress(board.players[kCaller]);
    board.npcs = {Character("Zelda", 5)};
    board.npcs[0].gold = 9000;
    Terminal* term = board.Enter(seed, options);
    if (term == nullptr) return nullptr;
    Terminal& t = *term;
    if (!Walk(t, {{kLobby, "U"}, {kPause, " "}, {"Which door", "1"}})) return nullptr;
    t.wait_until([&] {
      return t.raw().find("knock at the door") != std::string::npos ||
             t.raw().find("You open the door to find") != std::string::npos;
    }, House::kTimeout);
    if (t.raw().find("knock at the door") != std::string::npos && t.wait_for(")eave room", House::kTimeout))
      return term;
  }
  return nullptr;
}

Terminal* ToAKnock(House& board) { return ToAKnockWithGold(board, -1); }

// Offers `amount` to the companion who knocked and asks her to rob `victim`
// (a name that matches nobody first, which is asked again at no cost).
bool HireARobbery(Terminal& t, const std::string& amount, const std::string& victim) {
  if (!Walk(t, {{")eave room", "O"}, {"did you have in mind?", amount + "\r"}, {"What would you like me to do?", "T"},
                {"Who should I rob?", ""}, {"Tell her a name", "Nobody At All\r"}}))
    return false;
  t.clear_raw();
  if (!t.wait_for_raw("Tell her a name", House::kTimeout)) return false;
  t.type(victim + "\r");
  return t.wait_for(")eave room", House::kTimeout);
}

// A companion's services reach the victim named: a host player through his
// mail, a non-player character in NPC.DAT directly; the caller pays the offer
// once it was delivered, and the victim loses a third of it.  Nevermind costs
// nothing.
TEST_F(House, ACompanionRobsAPlayerOrANonPlayerCharacter) {
  Terminal* term = ToAKnock(*this);
  ASSERT_TRUE(term) << "no seed brought a knock at the first door";
  Terminal& t = *term;
  ASSERT_TRUE(HireARobbery(t, "300", "Brom"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 300);
  const std::string rule =
      "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";
  EXPECT_EQ(ReadWholeFile(dir + "MAIL1.DAT"),
            rule + "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-= `@Qelvara Action!`0 =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2\r\n"
                   "`2A beautiful woman from  Vorna's Boardinghouse visited you!\r\n"
                   "`2Unfortunately she succeeded in distracting you long enough for her partner\r\n"
                   "`2to rob you blind.  You may find revenge at Vorna's.\r\n"
                   "`G-100\r\n" + rule);

  ASSERT_TRUE(HireARobbery(t, "600", "Zelda"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 900);
  EXPECT_EQ(Stored(0, "NPC.DAT").gold, 9000 - 200);

  ASSERT_TRUE(Walk(t, {{")eave room", "O"}, {"did you have in mind?", "50\r"}, {"What would you like me to do?", "T"},
                       {"Tell her a name", "N\r"}}));
  ASSERT_TRUE(t.wait_for(")eave room", kTimeout));
  EXPECT_EQ(Stored(kCaller).gold, 6000 - 900);
}

// Splits a mail file into its lines (CR LF ends each).
std::vector<std::string> MailLines(const std::string& mail) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = mail.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(mail.substr(from, at - from));
  if (from < mail.size()) lines.push_back(mail.substr(from));
  return lines;
}

// A present bought for a friend: a host player gets one mail entry with the
// visit, the night and a lay, and nothing else; a non-player character gets
// the lay in NPC.DAT, as it gets an attack's lay and lost forest fights.  The
// caller pays each offer once it was delivered.
TEST_F(House, ACompanionLaysOrAttacksAPlayerOrANonPlayerCharacter) {
  Terminal* term = ToAKnockWithGold(*this, 500000);
  ASSERT_TRUE(term) << "no seed brought a knock at the first door";
  Terminal& t = *term;
  struct Case {
    const char* amount;
    char key;
    const char* victim;
  } cases[] = {{"180000", 'L', "Brom"}, {"30000", 'A', "Zelda"}, {"180000", 'L', "Zelda"}};
  int32_t paid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " " + c.victim);
    ASSERT_TRUE(Walk(t, {{")eave room", "O"}, {"did you have in mind?", std::string(c.amount) + "\r"},
                         {"What would you like me to do?", std::string(1, c.key)},
                         {"Tell her a name", std::string(c.victim) + "\r"}}));
    ASSERT_TRUE(t.wait_for(")eave room", kTimeout));
    paid += std::atoi(c.amount);
    EXPECT_EQ(Stored(kCaller).gold, 500000 - paid);
  }

  const char* const separator =
      "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";
  // The lines whole, each "\n" piece a mail line: the banner, the visit, the
  // night in three lines.
  const std::vector<std::string> mail = MailLines(ReadWholeFile(dir + "MAIL1.DAT"));
  ASSERT_EQ(mail.size(), 8u);
  EXPECT_EQ(mail[0], separator);
  EXPECT_EQ(mail[1], "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-= `@Qelvara Action!`0 =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2");
  EXPECT_TRUE(mail[2] == "`2An employee of Vorna's has come to visit you!" ||
              mail[2] == "`0Grimjaw`2 paid an employee of Vorna's to visit you!")
      << mail[2];
  EXPECT_EQ(mail[3], "`2You are thoroughly exhausted after a night of amazing sex.  She was more");
  EXPECT_EQ(mail[4], "`2than you ever expected a lover could be.  You definetly need to visit ");
  EXPECT_EQ(mail[5], "`2Vorna's to see if there are any more of these women.");
  EXPECT_EQ(mail[6], "`{1");
  EXPECT_EQ(mail[7], separator);

  const PlayerRecord zelda = Stored(0, "NPC.DAT");
  EXPECT_EQ(zelda.lays, 2);
  EXPECT_EQ(zelda.forest_fights, 10 - 2);
  EXPECT_EQ(zelda.gold, 9000);
  EXPECT_FALSE(fs::exists(dir + "MAIL0.DAT"));
}

// An attack bought for a fortune costs its victim forest fights, 1 less one
// per 10000 offered, held at the field's lowest value: never wrapped into a
// gain.  From 10000 to 19999 it costs none, but gives a lay.
TEST_F(House, AnAttackNeverGivesForestFights) {
  struct Case {
    const char* amount;
    const char* code;
  } cases[] = {{"400000000", "`,-32768"}, {"15000", "`{1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Terminal* again = ToAKnockWithGold(*this, 500000000);
    ASSERT_TRUE(again);
    Terminal& t = *again;
    ASSERT_TRUE(Walk(t, {{")eave room", "O"}, {"did you have in mind?", std::string(c.amount) + "\r"},
                         {"ttack someone", "A"}, {"Tell her a name", "Brom\r"}}));
    ASSERT_TRUE(t.wait_for(")eave room", kTimeout));
    const std::string mail = ReadWholeFile(dir + "MAIL1.DAT");
    EXPECT_NE(mail.find(c.code), std::string::npos) << mail;
    EXPECT_EQ(mail.find("`,1\r"), std::string::npos) << mail;
    EXPECT_NE(mail.find("`0-=-=-=-=-=-=-=-=-=-=-=-=-=-= `@Qelvara Action!`0 =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-`2\r\n"),
              std::string::npos) << mail;
    EXPECT_NE(mail.find(" from Vorna's Boardinghouse "), std::string::npos) << mail;
    EXPECT_NE(mail.find("\r\n`2After a night of the most amazing (and roughest) sex you have\r\n"
                        "`2ever experienced, you are in need of a rest.\r\n"),
              std::string::npos) << mail;
    EXPECT_EQ(Stored(kCaller).gold, 500000000 - std::atol(c.amount));
  }
}

// A job with madame Vorna: the customer waits behind the door she names and
// pays charm x 100, charm before its loss; the charm then wears thin.
TEST_F(House, AJobAndItsCustomer) {
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "O"},
                       {"Do you want the job", "Y"}, {"and wait for your customer", ""}}));
  const std::string screen = t.screen_text();
  const size_t at = screen.find("room #");
  ASSERT_NE(at, std::string::npos) << screen;
  const char door = screen[at + 6];
  EXPECT_NE(screen.find("Here is 1100"), std::string::npos) << screen;
  EXPECT_EQ(Stored(kCaller).gold, 6000);  // paid upstairs, not here
  ASSERT_TRUE(Walk(t, {{kPause, " "}, {"ay goodbye", "S"}, {"eturn to the lobby", "R"}, {kLobby, "U"},
                       {kPause, " "}, {"Which door", std::string(1, door)}, {"head for the shower", ""}}));
  const PlayerRecord paid = Stored(kCaller);
  EXPECT_EQ(paid.gold, 6000 + 1100);
  EXPECT_EQ(paid.lays, 1);
  EXPECT_GE(paid.charm, 11 - 6);
  EXPECT_LE(paid.charm, 10);
}

// Without charm, nor with charm below 0, Vorna hires nobody: she refuses
// before her question, and no door waits.
TEST_F(House, NoJobWithoutCharm) {
  for (int16_t charm : {0, -3}) {
    SCOPED_TRACE(charm);
    TearDown();
    SetUp();
    players[kCaller].charm = charm;
    Terminal* term = Enter();
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "O"}, {"beauty potion", " "}}));
    ASSERT_TRUE(t.wait_for("ay goodbye", kTimeout));
    EXPECT_EQ(t.raw().find("Do you want the job"), std::string::npos);
  }
}

// Flowers for Vorna are gone at once, whatever follows.  A caller who can pay
// more than the bargain gets her offer; one who has exactly the bargain never
// does.
TEST_F(House, FlowersForVorna) {
  struct Case {
    int32_t gold;
    bool offered;
  } cases[] = {{135001, true}, {135000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    TearDown();
    SetUp();
    players[kCaller].gold = c.gold;
    players[kCaller].item_ids[3] = kFlowers;
    players[kCaller].item_counts[3] = 2;
    Terminal* term = Enter();
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ive her flowers", "G"}}));
    ASSERT_TRUE(t.wait_until([&] {
      return t.raw().find("bargain rate") != std::string::npos || t.raw().find("Vorna is furious") != std::string::npos ||
             t.raw().find("So much for impressing her") != std::string::npos;
    }, kTimeout));
    EXPECT_EQ(t.raw().find("bargain rate") != std::string::npos, c.offered);
    EXPECT_EQ(Stored(kCaller).item_ids[3], 0);
    EXPECT_EQ(Stored(kCaller).item_counts[3], 0);
    if (c.offered) {
      ASSERT_TRUE(Walk(t, {{"Do you agree", "Y"}, {"Go upstairs to room #", " "}}));
      ASSERT_TRUE(t.wait_for("ay goodbye", kTimeout));
      EXPECT_EQ(Stored(kCaller).gold, 1);
    }
  }
}

// The games' keys: keno in the parlor, poker at the table and the cockfights
// in the basement each open their game, and leaving it returns to the menu.
TEST_F(House, TheGamesKeysOpenTheirGames) {
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "V"}, {"eturn to the lobby", "P"}, {"Would you like instructions", "n"},
                       {"gold would you like to bet?", "\r"}, {"eave the game?", "L"}}));
  ASSERT_TRUE(t.wait_for("eturn to the lobby", kTimeout)) << t.screen_text();
  ASSERT_TRUE(Walk(t, {{"eturn to the lobby", "R"}, {kLobby, "G"}, {kTable, "P"},
                       {"Would you like detailed instructions", "Q"}}));
  ASSERT_TRUE(t.wait_for(kTable, kTimeout)) << t.screen_text();
  ASSERT_TRUE(Walk(t, {{kTable, "R"}, {kLobby, "D"}, {"o upstairs", "B"},
                       {"instructions (y/N) or Q)uit?", "Q"}}));
  ASSERT_TRUE(t.wait_for("o upstairs", kTimeout)) << t.screen_text();
  EXPECT_EQ(Stored(kCaller).gold, 6000);
}

// The balcony: a jump leaves the house at once and is written at once; it
// never kills (at least 1 hit point stays).  Y only yodels.
TEST_F(House, TheBalconyJump) {
  Terminal* term = ToAKnock(*this);
  ASSERT_TRUE(term) << "no seed brought a knock at the first door";
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{")eave room", "W"}, {"o back in", "Y"}, {"Yodle", " "}}));
  ASSERT_TRUE(Walk(t, {{"o back in", "J"}, {"without getting hurt", " "}}));
  ASSERT_TRUE(t.wait_for(kTrail, kTimeout));
  const PlayerRecord fallen = Stored(kCaller);
  EXPECT_GE(fallen.hit_points, 1);
  EXPECT_LE(fallen.hit_points, 120);
}

// Selling the fairy to the shady figure: level x level x 5000 gold, written at
// once, and the fairy is gone from his menu.
TEST_F(House, TheFairySold) {
  Terminal* term = Enter(7, {"--fairy"});
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "D"}, {"o upstairs", "T"}, {"sk if he wants your fairy", "A"},
                       {"180000", ""}, {"Do you agree", "Y"}, {"wooden cage", " "}}));
  ASSERT_TRUE(Next(t, "uietly slip away"));
  EXPECT_EQ(Stored(kCaller).gold, 6000 + 180000);
  EXPECT_EQ(t.screen_text().find("sk if he wants your fairy"), std::string::npos);
}

// A service whose action cannot be delivered costs the caller nothing: here
// the victim's mail file cannot be written.
TEST_F(House, AnUndeliveredServiceIsNotPaid) {
  Terminal* term = ToAKnock(*this);
  ASSERT_TRUE(term) << "no seed brought a knock at the first door";
  Terminal& t = *term;
  fs::create_directory(dir + "MAIL1.DAT");
  ASSERT_TRUE(HireARobbery(t, "300", "Brom"));
  EXPECT_EQ(Stored(kCaller).gold, 6000);
}


// Nor does a present for a non-player character that died in the meantime:
// nobody pampers the dead, and its record stays as it was.
TEST_F(House, NoServiceForADeadNonPlayerCharacter) {
  Terminal* term = ToAKnockWithGold(*this, 500000);
  ASSERT_TRUE(term) << "no seed brought a knock at the first door";
  Terminal& t = *term;
  npcs[0].dead = 5;
  WriteCharacters();
  ASSERT_TRUE(Walk(t, {{")eave room", "O"}, {"did you have in mind?", "180000\r"},
                       {"What would you like me to do?", "L"}, {"Tell her a name", ""}}));
  t.clear_raw();
  t.type("Zelda\r");
  ASSERT_TRUE(t.wait_until([&] {
    return t.raw().find(")eave room") != std::string::npos || t.raw().find("Tell her a name") != std::string::npos;
  }, kTimeout));
  EXPECT_EQ(Stored(kCaller).gold, 500000);
  EXPECT_EQ(Stored(0, "NPC.DAT").lays, 0);
}

}  // namespace

namespace {

// Another node's robbery of `gold`, queued for the driver's node (0).
void QueueRobbery(const std::string& dir, int32_t gold) {
  ActionRecord a{};
  SetActionLine(a.line[0], "`bright red`A thief from another node robs you!");
  a.changes.gold = -gold;
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(a, bytes);
  WriteWholeFile(dir + "ACTION.0", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
}

// A question of `t` is on the screen: another node robs the caller of all but
// 1 of his `gold`, he dismisses the action's window, and he types `key` as
// his answer.
void RobbedToOneCoinThenAnswer(House& f, Terminal& t, int32_t gold, const std::string& key) {
  QueueRobbery(f.dir, gold - 1);
  ASSERT_TRUE(t.wait_for("A thief from another node", House::kTimeout)) << t.screen_text();
  ASSERT_TRUE(t.wait_until([&] { return f.Stored(kCaller).gold == 1; }, House::kTimeout));
  t.clear_raw();
  t.type(" ");  // the action's window
  t.pump(300);
  t.type(key);
}

// Every question that charges waits in the menu reader, which applies other
// nodes' actions meanwhile: a robbery that leaves the caller 1 coin while he
// answers makes the purchase refused with its own "can't afford" words when he
// says yes, and nothing is charged.
TEST_F(House, APriceIsCheckedAgainWhenItIsPaid) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> to_question;
    const char* question;
    const char* refusal;
    int32_t gold;
    int16_t charm;
    bool flowers = false;  // a bunch in the pack's slot 3, given away on the path
  } cases[] = {
      {"a drink", {{kLobby, "G"}, {kTable, "G"}}, "Do you get the drink", "can't afford to order a drink", 6000, 5},
      {"a meal", {{kLobby, "G"}, {kTable, "O"}}, "Do you get the meal", "can't afford to order a meal", 6000, 5},
      {"a dance", {{kLobby, "V"}, {"eturn to the lobby", "D"}}, "pay for the dance", "You couldn't afford it!",
       6000, 20},
      {"a room", {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "P"}}, "Do you agree",
       "You couldn't afford it.", 200000, 5},
      {"a room at the bargain for flowers", {{kLobby, "V"}, {"eturn to the lobby", "T"}, {"ive her flowers", "G"}},
       "bargain rate", "You couldn't afford it.", 200000, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    players[kCaller].gold = c.gold;
    players[kCaller].charm = c.charm;
    if (c.flowers) players[kCaller].item_ids[3] = kFlowers;
    Terminal* term = Enter(7, {"--actions"});
    ASSERT_TRUE(term);
    Terminal& t = *term;
    ASSERT_TRUE(Walk(t, c.to_question));
    ASSERT_TRUE(t.wait_for(c.question, kTimeout)) << t.screen_text();
    ASSERT_NO_FATAL_FAILURE(RobbedToOneCoinThenAnswer(*this, t, c.gold, "Y"));
    ASSERT_TRUE(t.wait_for_raw(c.refusal, kTimeout)) << t.screen_text();
    const PlayerRecord after = Stored(kCaller);
    EXPECT_EQ(after.gold, 1) << "nothing was charged";
    EXPECT_EQ(after.charm, c.charm);
    EXPECT_EQ(after.hit_points, players[kCaller].hit_points);
    if (c.flowers) {
      EXPECT_EQ(after.item_ids[3], 0) << "flowers given are gone either way";
    }
  }
}

// So are the companion's: a robbery from another node while the caller picks
// her service, or weighs her bargain for his flowers, leaves him 1 coin, and
// she refuses with the gold he holds, before a service against another player
// asks for its victim.  Nothing is charged, healed, laid or sent, and the
// flowers are gone either way.
TEST_F(House, ACompanionsPriceIsCheckedAgainWhenItIsPaid) {
  using Path = std::vector<std::pair<const char*, std::string>>;
  const auto offer = [](const char* amount) {
    return Path{{")eave room", "O"}, {"did you have in mind?", std::string(amount) + "\r"}};
  };
  struct Case {
    const char* what;
    Path to_question;
    const char* question;
    const char* key;  // typed once he was robbed
    bool gives_flowers = false;
  } cases[] = {
      {"a massage", offer("1000"), "What would you like me to do?", "G"},
      {"a robbery", offer("300"), "What would you like me to do?", "T"},
      {"an attack", offer("10000"), "What would you like me to do?", "A"},
      {"lovemaking", offer("144000"), "What would you like me to do?", "M"},  // 6 x 4000 x 6
      {"a present for a friend", offer("180000"), "What would you like me to do?", "L"},
      {"a night", offer("216000"), "What would you like me to do?", "S"},  // 6 x 6000 x 6
      {"her bargain for flowers", {{")eave room", "G"}}, "bargain rate of 45000", "Y", true},
  };
  constexpr int32_t kGold = 500000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal* term = ToAKnockWithGold(*this, kGold, {"--actions"}, [](PlayerRecord& r) {
      r.hit_points = 50;  // of 120: a massage is offered, a night would heal
      r.item_ids[3] = kFlowers;
    });
    ASSERT_TRUE(term) << "no seed brought a knock at the first door";
    Terminal& t = *term;
    ASSERT_TRUE(Walk(t, c.to_question));
    ASSERT_TRUE(t.wait_for(c.question, kTimeout)) << t.screen_text();
    ASSERT_NO_FATAL_FAILURE(RobbedToOneCoinThenAnswer(*this, t, kGold, c.key));
    ASSERT_TRUE(t.wait_for_raw("What are you trying to pull?", kTimeout)) << t.screen_text();
    ASSERT_TRUE(t.wait_for("You only have 1 gold!", kTimeout)) << t.screen_text();
    ASSERT_TRUE(Walk(t, {{kPause, " "}}));
    ASSERT_TRUE(Next(t, ")eave room"));
    const PlayerRecord after = Stored(kCaller);
    EXPECT_EQ(after.gold, 1) << "nothing was charged";
    EXPECT_EQ(after.hit_points, 50);
    EXPECT_EQ(after.lays, 0);
    EXPECT_FALSE(fs::exists(dir + "MAIL1.DAT")) << "a service was sent unpaid";
    EXPECT_EQ(Stored(0, "NPC.DAT").gold, 9000);
    EXPECT_EQ(after.item_ids[3], c.gives_flowers ? 0 : kFlowers) << "flowers given are gone either way";
  }
}

// The courier at the 32-bit edge: only what the bank (or the purse) can still
// hold moves, the rest stays where it was, and she says so.
TEST_F(House, TheCourierMovesOnlyWhatFits) {
  players[kCaller].gold = 999999999;
  players[kCaller].bank = 2147483000;
  Terminal* term = Enter();
  ASSERT_TRUE(term);
  Terminal& t = *term;
  ASSERT_TRUE(Walk(t, {{kLobby, "P"}, {"eturn", "D"}, {"Deposit how many", "999999999\r"},
                       {"certificate of deposit", ""}}));
  ASSERT_TRUE(t.wait_for("the rest stays in your pouch", kTimeout)) << t.screen_text();
  EXPECT_EQ(Stored(kCaller).gold, 999999999 - 654);
  EXPECT_EQ(Stored(kCaller).bank, 2147483647);
  t.type(" ");
  ASSERT_TRUE(Next(t, ")eave"));

  // And back: the purse is nearly full now too.
  TearDown();
  SetUp();
  players[kCaller].gold = 2147483000;
  players[kCaller].bank = 999999999;
  term = Enter();
  ASSERT_TRUE(term);
  Terminal& w = *term;
  ASSERT_TRUE(Walk(w, {{kLobby, "P"}, {"eturn", "W"}, {"Withdraw how many", "1\r"}, {"leaves abruptly", ""}}));
  ASSERT_TRUE(w.wait_for("the rest stays in the bank", kTimeout)) << w.screen_text();
  EXPECT_EQ(Stored(kCaller).gold, 2147483647);
  EXPECT_EQ(Stored(kCaller).bank, 999999999 - 654);
}

}  // namespace
