// Whole visits of the real binary into the boardinghouse, from the trail's E
// key: a hang-up at any prompt of the house ends the visit through the exit.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "common/trail_board.h"

namespace {

using HouseVisit = TrailBoard;

constexpr int16_t kCaller = 2;

// A hang-up at any prompt of the house ends the visit through the exit: the
// record is written (a lost carrier clears the on-line flag, and the gold
// spent on a drink stays spent), the node's presence goes, and the exit runs
// once.
TEST_F(HouseVisit, HangUpAtAnyPromptEndsTheVisitCleanly) {
  const char* lobby = ")eave";
  const char* table = "R)eturn to the lobby";
  struct Case {
    const char* where;
    std::vector<std::pair<const char*, std::string>> path;  // wait for, then type
  } cases[] = {
      {"lobby", {{"J)ourney back", "E"}, {lobby, ""}}},
      {"drink question", {{"J)ourney back", "E"}, {lobby, "G"}, {table, "G"}, {"Do you get the drink", ""}}},
      {"after a drink", {{"J)ourney back", "E"}, {lobby, "G"}, {table, "G"}, {"Do you get the drink", "Y"},
                         {"That hit the spot", ""}}},
      {"tip amount", {{"J)ourney back", "E"}, {lobby, "G"}, {table, "T"}, {"give the dancer?", "12"}}},
      {"dance price", {{"J)ourney back", "E"}, {lobby, "V"}, {"eturn to the lobby", "D"}, {"pay for the dance", ""}}},
      {"madame", {{"J)ourney back", "E"}, {lobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", ""}}},
      {"question", {{"J)ourney back", "E"}, {lobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "Q"},
                    {"information on?", "x\r"}, {"A blank line quits", "gar"}}},
      {"courier amount", {{"J)ourney back", "E"}, {lobby, "P"}, {"eturn", "D"}, {"Deposit how many", "5"}}},
      {"basement", {{"J)ourney back", "E"}, {lobby, "D"}, {"o upstairs", ""}}},
      {"wall saying", {{"J)ourney back", "E"}, {lobby, "D"}, {"o upstairs", "E"}, {"words of wisdom", "y"},
                       {"Enter your saying now", "half a say"}}},
      {"shady figure", {{"J)ourney back", "E"}, {lobby, "D"}, {"o upstairs", "T"}, {"uietly slip away", ""}}},
      {"stairs", {{"J)ourney back", "E"}, {lobby, "U"}, {"Press any key", ""}}},
      {"hallway", {{"J)ourney back", "E"}, {lobby, "U"}, {"Press any key", " "}, {"Which door", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    players[kCaller].on_now = 1;
    players[kCaller].gold = 5000;
    auto term = Enter(1, kCaller, false, 7, true);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    for (const auto& [text, keys] : c.path) ASSERT_TRUE(Answer(t, text, keys)) << text << "\n" << t.screen_text();
    ASSERT_NO_FATAL_FAILURE(HangUpEndsTheVisit(t));
    EXPECT_EQ(Stored(kCaller).gold, std::string(c.where) == "after a drink" ? 5000 - 60 : 5000);
  }
}

// The fairy sold to the shady figure has left the host game's link file by
// the time the caller sees her caged: a node killed then leaves the host a
// caller with her gold and without her, never with both.  The fairy's
// rescue at death takes her from the file the same way.
TEST_F(HouseVisit, ASoldFairyHasLeftTheLinkFileBeforeSheIsShownCaged) {
  fairy = true;
  players[kCaller].gold = 5000;
  auto term = Enter(1, kCaller);
  ASSERT_TRUE(term);
  Terminal& t = *term;
  for (const auto& [text, keys] : std::vector<std::pair<const char*, std::string>>{
           {"J)ourney back", "E"}, {")eave", "D"}, {"o upstairs", "T"}, {"sk if he wants your fairy", "A"},
           {"Do you agree", "Y"}, {"wooden cage", ""}})
    ASSERT_TRUE(Answer(t, text, keys)) << text << "\n" << t.screen_text();
  t.signal(SIGKILL);
  t.wait_exit(kTimeout);
  ASSERT_FALSE(t.running());
  const std::string link = ReadWholeFile(host + "INFO.1");
  EXPECT_NE(link.find("FAIRY NO\r\n"), std::string::npos) << link;
  EXPECT_EQ(link.find("FAIRY YES"), std::string::npos) << link;
  EXPECT_EQ(Stored(kCaller).gold, 5000 + 180000);
}

}  // namespace
