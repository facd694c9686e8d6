// The host game stand-in as a host game: the demo board it makes (characters
// typical of their levels, packs to try things with, non-player characters
// already there), its change of day, and a visit that keeps the fairy the
// module gives back and the on-line flag while the caller is in the module.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/growth.h"
#include "common/press.h"
#include "common/records.h"
#include "common/terminal.h"
#include "host/record_codec.h"
#include "made_board.h"

namespace {

constexpr int kTimeout = 20000;

class DemoBoard : public MadeBoard {
 protected:
  // Every record of a 236-byte record file, with its pack when `packs` names
  // the side file.
  static std::vector<PlayerRecord> Records(const std::string& file, const std::string& packs) {
    const std::string bytes = ReadWholeFile(file), side = ReadWholeFile(packs);
    std::vector<PlayerRecord> out;
    for (size_t i = 0; i < bytes.size() / FULL_RECORD_SIZE; ++i)
      out.push_back(DecodedRecord(bytes, static_cast<int>(i), side));
    return out;
  }
  std::vector<PlayerRecord> Players() const {
    return Records(host_ + "PLAYER.DAT", module_ + "PLAYERS.INV");
  }
  void WritePlayers(const std::vector<PlayerRecord>& players) const {
    WriteWholeFile(host_ + "PLAYER.DAT", EncodedRecords(players));
  }

  Terminal::Options Visit(const std::string& node) const {
    Terminal::Options o;
    o.argv = {HOSTGAME, "play", dir_, node};
    return o;
  }
};

// The cast is as strong as the module's own characters of the same level,
// and between them they carry what every feature needs; the non-player
// characters are there before anyone plays.
TEST_F(DemoBoard, CastIsTypicalOfItsLevelsAndTheNpcsAreMade) {
  std::vector<PlayerRecord> cast = Players();
  ASSERT_EQ(cast.size(), 5u);
  std::set<int16_t> carried;
  for (const PlayerRecord& r : cast) {
    SCOPED_TRACE(r.name);
    // The generator's spread for the level: exponent level - 0.1 to + 0.3.
    const float low = static_cast<float>(r.level) - 0.1f, high = low + 0.4f;
    EXPECT_GE(r.max_hit_points, GrowMaxHitPoints(low));
    EXPECT_LE(r.max_hit_points, GrowMaxHitPoints(high));
    EXPECT_GE(r.strength, GrowDefense(low));
    EXPECT_LE(r.strength, GrowDefense(high));
    EXPECT_GE(r.defense, GrowDefense(low));
    EXPECT_LE(r.defense, GrowDefense(high));
    EXPECT_EQ(r.on_now, 0);
    for (int16_t id : r.item_ids) carried.insert(id);
  }
  for (int16_t item : {-14, -6, -7, -20, -21}) EXPECT_TRUE(carried.count(item)) << item;  // flowers, potions, reagents

  std::vector<PlayerRecord> npcs = Records(module_ + "NPC.DAT", module_ + "NPCS.INV");
  ASSERT_EQ(npcs.size(), 10u);
  std::set<std::string> names;
  for (const PlayerRecord& n : npcs) names.insert(n.name);
  EXPECT_EQ(names.size(), 10u);
  for (const PlayerRecord& r : cast) EXPECT_EQ(names.count(r.name), 0u) << r.name;

  // So the first visit starts at the trail, with no arrivals to announce.
  Terminal t(Visit("1"));
  ASSERT_TRUE(t.wait_for("ourney back", kTimeout)) << t.screen_text();
  EXPECT_EQ(t.raw().find("has entered"), std::string::npos);
  EXPECT_EQ(PressUntilExit(t, "J"), 0);
}

// newday raises the dead with full hit points and gives every character the
// day's allowances; the living keep their wounds; the day number moves on,
// and a visit then carries it into the caller's record.
TEST_F(DemoBoard, NewDayRaisesTheDeadAndRefillsTheDay) {
  std::vector<PlayerRecord> cast = Players();
  cast[0].dead = 5;
  cast[0].hit_points = -63;
  cast[1].forest_fights = 0;
  cast[1].player_fights = 0;
  cast[1].skill_uses[0] = 0;
  const int16_t hurt = cast[2].hit_points;
  ASSERT_LT(hurt, cast[2].max_hit_points);
  WritePlayers(cast);

  // The dead wait for the next day.
  int code = -1;
  std::string said = CommandOutput(std::string(HOSTGAME) + " play " + dir_ + " 1 < /dev/null", &code);
  EXPECT_NE(code, 0);
  EXPECT_NE(said.find("dead"), std::string::npos) << said;

  said = CommandOutput(std::string(HOSTGAME) + " newday " + dir_, &code);
  ASSERT_EQ(code, 0) << said;
  std::vector<PlayerRecord> now = Players();
  EXPECT_EQ(now[0].dead, 0);
  EXPECT_EQ(now[0].hit_points, now[0].max_hit_points);
  EXPECT_EQ(now[1].forest_fights, 15);
  EXPECT_EQ(now[1].player_fights, 3);
  EXPECT_EQ(now[1].skill_uses[0], now[1].skill_points[0]);
  EXPECT_EQ(now[2].hit_points, hurt);
  EXPECT_EQ(now[0].experience, cast[0].experience);
  EXPECT_EQ(now[0].gold, cast[0].gold);

  Terminal t(Visit("1"));
  ASSERT_TRUE(t.wait_for("ourney back", kTimeout)) << t.screen_text();
  EXPECT_EQ(Players()[0].last_day_on, 2);
  EXPECT_EQ(PressUntilExit(t, "J"), 0);
}

// The caller on node 2 has a fairy.  While he is in the module his record
// says he is on-line; he sells the fairy; the host game keeps the "FAIRY NO"
// the module gives back, so the next visit comes without her; leaving clears
// the flag; the report lists the changed fields and the pack.
TEST_F(DemoBoard, AVisitKeepsTheFairyAndTheOnlineFlag) {
  const PlayerRecord before = Players()[1];
  {
    Terminal t(Visit("2"));
    ASSERT_TRUE(t.wait_for("ourney back", kTimeout)) << t.screen_text();
    EXPECT_EQ(Players()[1].on_now, 1);
    EXPECT_NE(ReadWholeFile(host_ + "INFO.2").find("FAIRY YES"), std::string::npos);
    // Into the basement, the fairy sold to the shady figure, back out.
    const std::vector<std::pair<const char*, const char*>> walk = {
        {"E", "age courier"},         {"D", "alk to the shady figure"},
        {"T", "sk if he wants your fairy"}, {"A", "Do you agree"},
        {"Y", "Press any key"},       {" ", "uietly slip away"},
        {"Q", "o upstairs"},          {"G", "age courier"},
        {"L", "ourney back"}};
    for (const auto& [key, appears] : walk)
      ASSERT_TRUE(PressUntilShown(t, key, appears)) << key << "\n" << t.screen_text();
    ASSERT_TRUE(PressUntilShown(t, "J", "Back in the host game")) << t.screen_text();
    t.pump(500);
    const std::string report = t.screen_text();
    EXPECT_EQ(report.find("ourney back"), std::string::npos) << "not on a clean screen";
    EXPECT_NE(report.find("FAIRY YES -> FAIRY NO"), std::string::npos) << report;
    EXPECT_NE(report.find("gold"), std::string::npos) << report;
    EXPECT_NE(report.find("Greater Potion"), std::string::npos) << report;  // the pack
    EXPECT_EQ(t.wait_exit(kTimeout), 0);
  }
  const PlayerRecord after = Players()[1];
  EXPECT_EQ(after.on_now, 0);
  EXPECT_GT(after.gold, before.gold);

  Terminal t(Visit("2"));
  ASSERT_TRUE(t.wait_for("ourney back", kTimeout)) << t.screen_text();
  EXPECT_NE(ReadWholeFile(host_ + "INFO.2").find("FAIRY NO"), std::string::npos);
  EXPECT_EQ(PressUntilExit(t, "J"), 0);
}

// make-board --fresh starts the board over: a played board's changes go.
TEST_F(DemoBoard, FreshStartsTheBoardOver) {
  std::vector<PlayerRecord> cast = Players();
  cast[3].gold = 1;
  WritePlayers(cast);
  WriteWholeFile(module_ + "GYPSY.DAT", "x");
  int code = -1;
  CommandOutput(std::string(HOSTGAME) + " make-board --fresh " + dir_ + " 2>&1", &code);
  ASSERT_EQ(code, 0);
  EXPECT_GT(Players()[3].gold, 1);
  EXPECT_EQ(ReadWholeFile(module_ + "GYPSY.DAT"), "<missing>");
  EXPECT_EQ(Records(module_ + "NPC.DAT", "").size(), 10u);
}

}  // namespace
