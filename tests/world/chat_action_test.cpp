// The chat verbs: lookup, the table's texts and arguments, where system and
// social verbs go, and the verbs that fight, heal and charge the sender.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <regex>
#include <set>

#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/chat_action.h"
#include "world/chat_verbs.h"
#include "world/healing.h"
#include "world/state.h"
#include "world/text_format.h"
#include "world_fixture.h"

namespace {

// The %s/%d/%ld placeholders of a format, in order, as "s" and "d".
std::string Placeholders(const char* format) {
  std::string kinds;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    if (p[1] == 's') kinds += 's';
    else if (p[1] == 'd' || (p[1] == 'l' && p[2] == 'd')) kinds += 'd';
    else if (p[1] == '%') ++p;
    else kinds += '?';
  }
  return kinds;
}

std::string Kinds(const char* args) {
  std::string kinds;
  for (const char* a = args; *a != '\0'; ++a) kinds += *a == 'n' ? 'd' : 's';
  return kinds;
}

}  // namespace

TEST(VerbTableTest, EveryTextTakesExactlyTheArgumentsItsRowNames) {
  size_t count = 0;
  const VerbRow* rows = VerbTable(&count);
  std::set<std::string> keys;
  int system = 0, social = 0;
  for (size_t i = 0; i < count; ++i) {
    const VerbRow& r = rows[i];
    std::string upper = r.key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(keys.insert(upper).second) << "key twice: " << r.key;
    (r.kind == VerbKind::System ? system : social)++;
    if (r.kind == VerbKind::System) {
      EXPECT_EQ(social, 0) << r.key << ": system verbs come first";
    }
    const std::pair<const char*, const char*> texts[] = {
        {r.chat, r.chat_args}, {r.act1, r.act1_args}, {r.act2, r.act2_args}};
    for (const auto& [text, args] : texts) {
      if (text == nullptr) continue;
      EXPECT_EQ(Placeholders(text), Kinds(args)) << r.key << ": " << text;
      // With names of 20 characters the social lines fit their 120 bytes
      // (longer results are cut, never overrun).
      const size_t filled = std::strlen(text) - 2 * Kinds(args).size() + 20 * Kinds(args).size();
      if (r.kind == VerbKind::Social && r.handler == nullptr) {
        EXPECT_LE(filled, 119u) << r.key << " does not fit a line";
      }
    }
    const bool says_something = r.chat != nullptr || r.act1 != nullptr || r.handler != nullptr;
    EXPECT_TRUE(says_something) << r.key;
  }
  EXPECT_EQ(system, 15);
  EXPECT_EQ(social, 164);
}

TEST(FillFormatTest, TakesOnlyTextsAndNumbersInOrder) {
  char out[120];
  FillFormat(out, sizeof out, "%s has %d and %ld, 100%% %x %n", {"Ann", 5L, -7L});
  EXPECT_STREQ(out, "Ann has 5 and -7, 100% %x %n");
  FillFormat(out, sizeof out, "%s %d %s", {42L});  // wrong kind and missing values
  EXPECT_STREQ(out, " 0 ");
  FillFormat(out, 8, "%s", {"a very long name"});
  EXPECT_STREQ(out, "a very ");
  FillFormat(out, sizeof out, "%s", {"%s%n%d"});  // a value is never a format
  EXPECT_STREQ(out, "%s%n%d");
}

TEST(HealingTest, PriceRule) {
  struct Case {
    int32_t missing;
    int16_t level;
    int32_t gold, bank;
    HealBill want;
  } cases[] = {
      {10, 2, 500, 0, {200, 0, 10}},    // gold covers it
      {40, 5, 100, 3000, {100, 1900, 40}},  // gold, then bank
      {40, 5, 100, 300, {100, 300, 8}},     // all money, 400 / 50 points
      {10, 2, 100, 0, {100, 0, 5}},
      {0, 5, 100, 0, {0, 0, 0}},            // healthy: nothing paid
      {-5, 5, 100, 0, {0, 0, 0}},           // past the maximum: nothing healed
      {10, -1, 100, 0, {0, 0, 10}},         // a negative price costs nothing
      {10, 0, 100, 0, {0, 0, 10}},
      {10, 2, -50, 0, {0, 0, 0}},           // debts pay for nothing
  };
  for (const Case& c : cases) {
    HealBill b = PriceHealing(c.missing, c.level, c.gold, c.bank);
    EXPECT_EQ(b.from_gold, c.want.from_gold) << c.missing << "/" << c.level;
    EXPECT_EQ(b.from_bank, c.want.from_bank) << c.missing << "/" << c.level;
    EXPECT_EQ(b.points, c.want.points) << c.missing << "/" << c.level;
  }
}

class ChatTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    od_control.od_node = 3;
    Present(1, "Ann", 1);
    Present(2, "Brom", 2);
    InKordrum(2, "Brommy");
    InKordrum(4, "Kordrum4");
    vornas_srand(7);
  }
};

TEST_F(ChatTest, SystemVerbsReachTheFamilyAndNotTheOwnNode) {
  Present(3, "Grimjaw", 0);
  ChatAction("Grimjaw", "LOGONNOW!", -5, 0, 0);
  ASSERT_EQ(Queue(1).size(), 1u);
  EXPECT_STREQ(Queue(1)[0].line[0],
               "`Bright Green`Grimjaw `Dark Green`has arrived at `Bright green`Vorna's Boardinghouse "
               "of Qelvara v2.00!\n\r");
  EXPECT_EQ(Queue(2).size(), 1u);
  EXPECT_EQ(Queue(3).size(), 0u);
  EXPECT_EQ(Queue(4).size(), 0u);  // in the Kordrum but not in the family's files
  EXPECT_TRUE(ChatLines(2).empty());

  // A computer character's verb reaches the own node too.
  ChatAction("Orc", "NEW!NPC!", -5, 1, 0);
  EXPECT_EQ(Queue(3).size(), 1u);
  EXPECT_STREQ(Queue(3)[0].line[1],
               "`Bright Green`You might want to find your way to the `bright green`Kordrum!\n\r");
}

TEST_F(ChatTest, SocialVerbsAreChatLinesForTheKordrumInAnyCase) {
  std::strcpy(opponent.name, "Ann");
  ChatAction("Grimjaw", "bow", -5, 0, 0);
  ChatAction("Grimjaw", "BoW", -5, 0, 0);
  ASSERT_EQ(ChatLines(2).size(), 6u);  // two records of three lines
  EXPECT_EQ(ChatLines(2)[0], "`bright blue`Grimjaw`blue` bows respectfully to Ann.\n\r");
  EXPECT_EQ(ChatLines(2)[3], ChatLines(2)[0]);
  EXPECT_EQ(ChatLines(4).size(), 6u);
  EXPECT_FALSE(Exists(NodeFile("CHAT.", 1)));  // not in the Kordrum
  EXPECT_TRUE(Queue(2).empty());
  EXPECT_EQ(TakeOutput().find("What?!?!"), std::string::npos);
}

TEST_F(ChatTest, UnknownVerbsAnswerTheCallerOnly) {
  for (const char* verb : {"SAY  YES", "", "9LIVES", "NOSUCHVERB"}) {
    ChatAction("Grimjaw", verb, -5, 0, 0);
    EXPECT_NE(TakeOutput().find("What?!?!"), std::string::npos) << verb;
    ChatAction("Orc", verb, -5, 1, 0);
    EXPECT_EQ(TakeOutput().find("What?!?!"), std::string::npos) << verb;
  }
  EXPECT_FALSE(Exists(NodeFile("CHAT.", 2)));
  EXPECT_TRUE(Queue(2).empty());
}

TEST_F(ChatTest, AMissSendsNoActionButTheChatLine) {
  player.strength = 10;
  opponent.defense = 20;
  std::strcpy(opp_name, "Brommy");
  ChatAction("Grimjaw", "ATTACK", 2, 0, 0);
  EXPECT_TRUE(Queue(2).empty());
  ASSERT_EQ(ChatLines(2).size(), 3u);
  EXPECT_EQ(ChatLines(2)[0], "`Bright Green`Grimjaw `Dark Green`attacked `bright green`Brommy`dark green`.\n\r");
  EXPECT_NE(TakeOutput().find("You missed Brommy!"), std::string::npos);

  opponent.defense = 0;
  player.strength = 100;
  ChatAction("Grimjaw", "ATTACK", 2, 0, 0);
  ASSERT_EQ(Queue(2).size(), 1u);
  EXPECT_LE(Queue(2)[0].changes.hit_points, -80);
  EXPECT_TRUE(Queue(1).empty());  // the named node only
}

TEST_F(ChatTest, HealingIsPaidOnlyWhenItReachesSomebody) {
  player.gold = 100;
  player.bank = 0;
  opponent.level = 2;
  opponent.max_hit_points = 50;
  opponent.hit_points = 40;
  ChatAction("Grimjaw", "HEAL", 1, 0, 0);  // node 1 is not in the Kordrum
  EXPECT_EQ(player.gold, 100);
  EXPECT_TRUE(Queue(1).empty());

  ChatAction("Grimjaw", "HEAL", 2, 0, 0);
  EXPECT_EQ(player.gold, 0);
  ASSERT_EQ(Queue(2).size(), 1u);
  EXPECT_EQ(Queue(2)[0].changes.hit_points, 5);  // 100 / 20
  EXPECT_TRUE(Queue(4).empty());  // the named node only

  // A price below zero heals and costs nothing.
  player.gold = 100;
  opponent.level = -3;
  ChatAction("Grimjaw", "HEAL", 2, 0, 0);
  EXPECT_EQ(player.gold, 100);
  EXPECT_EQ(Queue(2).back().changes.hit_points, 10);
}

TEST_F(ChatTest, HealingEveryNodeReachesTheKordrumAndIsPaidOnce) {
  player.gold = 1000;
  player.bank = 0;
  opponent.level = 2;
  opponent.max_hit_points = 50;
  opponent.hit_points = 40;  // price 200
  ChatAction("Grimjaw", "HEAL", -5, 0, 0);
  ASSERT_EQ(Queue(2).size(), 1u);
  ASSERT_EQ(Queue(4).size(), 1u);
  EXPECT_EQ(Queue(2)[0].changes.hit_points, 10);
  EXPECT_EQ(Queue(4)[0].changes.hit_points, 10);
  EXPECT_TRUE(Queue(1).empty());  // in the family but not in the Kordrum
  EXPECT_TRUE(Queue(3).empty());  // the own node
  EXPECT_EQ(player.gold, 800);

  // Nobody in the Kordrum: nothing is delivered and nothing is paid.
  ASSERT_EQ(unlink(NodeFile("INCHAT.", 2).c_str()), 0);
  ASSERT_EQ(unlink(NodeFile("INCHAT.", 4).c_str()), 0);
  ChatAction("Grimjaw", "HEAL", -5, 0, 0);
  EXPECT_EQ(player.gold, 800);
  EXPECT_EQ(Queue(2).size(), 1u);
  EXPECT_EQ(Queue(4).size(), 1u);
}

TEST_F(ChatTest, RobbingOneNodeTakesFromThatNodeOnly) {
  opponent.gold = 100000;  // more than 16 bits can draw
  int robbed = 0;
  for (int i = 0; i < 40; ++i) ChatAction("Grimjaw", "ROB", 2, 0, 0);
  for (const ActionRecord& a : Queue(2)) {
    EXPECT_LE(a.changes.gold, 0);
    EXPECT_GE(a.changes.gold, -100000);
    if (a.changes.gold < -32767) ++robbed;
  }
  EXPECT_FALSE(Queue(2).empty());
  EXPECT_TRUE(Queue(4).empty());
  EXPECT_GT(robbed, 0) << "amounts past 16 bits never drawn";
}

// A carrot is thrown at the whole Kordrum, whichever node it is aimed at.
TEST_F(ChatTest, ACarrotReachesEveryNodeInTheKordrum) {
  ChatAction("Grimjaw", "CARROT", 2, 0, 0);
  for (int n : {2, 4}) {
    ASSERT_EQ(Queue(n).size(), 1u) << n;
    EXPECT_NE(std::string(Queue(n)[0].line[0]).find("reddish-orange"), std::string::npos);
    EXPECT_LE(Queue(n)[0].changes.hit_points, 0);
  }
  EXPECT_TRUE(Queue(1).empty());  // not in the Kordrum
  EXPECT_TRUE(Queue(3).empty());  // the own node
}

TEST_F(ChatTest, ABribeIsPaidOnlyWhenDelivered) {
  player.gold = 1200;
  ChatAction("Grimjaw", "BRIBE", 1, 0, 0);  // not in the Kordrum: nothing reaches
  EXPECT_EQ(player.gold, 1200);
  // Aimed at everybody, it reaches every caller in the Kordrum for one price.
  ChatAction("Grimjaw", "BRIBE", -5, 0, 0);
  ASSERT_EQ(Queue(2).size(), 1u);
  ASSERT_EQ(Queue(4).size(), 1u);
  EXPECT_EQ(Queue(4)[0].changes.gold, Queue(2)[0].changes.gold);
  EXPECT_EQ(player.gold, 1200 - Queue(2)[0].changes.gold);
  EXPECT_TRUE(Queue(1).empty());  // not in the Kordrum
  EXPECT_EQ(ChatLines(2).size(), 6u);  // the attempts are seen
  for (int i = 0; i < 5; ++i) ChatAction("Grimjaw", "BRIBE", 2, 0, 0);
  int32_t given = 0;
  for (const ActionRecord& a : Queue(2)) given += a.changes.gold;
  EXPECT_EQ(player.gold, 1200 - given);
}
