// The trail board: files of a host game and of the module, written from
// character records, and callers started on it and led to the trail menu.
#include "common/trail_board.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "common/test_character.h"
#include "host/record_codec.h"
#include "items/item_record.h"

namespace fs = std::filesystem;

PlayerRecord BoardCharacter(const char* name, int16_t level) {
  PlayerRecord r = TestCharacter(name, level);
  r.experience = 12345;
  r.last_day_on = 77;
  return r;
}

void InstallModule(const std::string& module) {
  fs::copy_file(VORNAS_BINARY, module + "VORNAS");
  CopyModuleData(module);
  if (access((module + "SPECIAL.DAT").c_str(), F_OK) != 0) {
    // A build without the item data yet: the special items the trail uses,
    // flowers (-14) among harmless fillers.
    std::string special = {32, 0};
    for (int i = 1; i <= 32; ++i) {
      TreasureRecord item{};
      std::snprintf(item.name, sizeof item.name, i == 14 ? "Flowers" : "Trinket %d", i);
      uint8_t bytes[TREASURE_RECORD_SIZE];
      encode_treasure(item, bytes);
      special.append(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
    WriteWholeFile(module + "SPECIAL.DAT", special);
  }
}

std::string TrailConfig(const std::string& host, int nodes, size_t npcs) {
  return "SysopName Test Sysop\r\nSystemName Test Board\r\nBBSDir " + host + "\r\nNodes " +
         std::to_string(nodes) + "\r\nPOLLTIME 50\r\nTOTAL_NPCS " + std::to_string(npcs) + "\r\n";
}

void WriteNodeFiles(const std::string& host, int node, int16_t account, const PlayerRecord& c,
                    bool plain, bool fairy, bool remote) {
  const std::string n = std::to_string(node);
  WriteWholeFile(host + "INFO." + n, std::to_string(account) + "\n" + (plain ? "0" : "3") +
                                         "\nRIP NO\n" + (fairy ? "FAIRY YES" : "FAIRY NO") + "\n60\n" + c.name + "\n" + c.name +
                                         "\nCaller\n" + (remote ? "1\n38400\n" : "0\n0\n") +
                                         "0\nINTERNAL\nNORMAL\nCLEAN MODE OFF\n");
  WriteWholeFile(host + "NODE" + n + ".DAT", "Yolm node file\r\n\r\n\r\nPORT 3F8 4\r\n");
}

Terminal::Options CallerOptions(const std::string& root, const std::string& host,
                                const std::string& module, int node, unsigned seed) {
  Terminal::Options o;
  o.argv = {module + "VORNAS", std::to_string(node), host};
  o.env = {"VORNAS_SEED=" + std::to_string(seed), "LANG=C"};
  o.cwd = root;
  o.cp437_wire = true;
  return o;
}

void TrailBoard::SetUp() {
  root = dir_.path();
  host = root + "/yolm/";
  module = host + "qelvara/";
  fs::create_directories(module);
  InstallModule(module);
  players = {BoardCharacter("Ann", 1), BoardCharacter("Brom", 4), BoardCharacter("Grimjaw", 6)};
  npcs.clear();
}

void TrailBoard::WriteCharacters() {
  // As many non-player characters as the test gives: start-up then has none
  // to make (each new one would greet every node with a window).
  WriteWholeFile(module + "QELVARA.CFG", TrailConfig(host, 4, npcs.size()));
  WriteRecords("yolm/PLAYER.DAT", players);
  WriteWholeFile(module + "PLAYERS.INV", EncodedSideRecords(players));
  if (!npcs.empty()) WriteRecords("yolm/qelvara/NPC.DAT", npcs, "yolm/qelvara/NPCS.INV");
}

std::unique_ptr<Terminal> TrailBoard::Enter(int node, int16_t account, bool plain, unsigned seed,
                                            bool remote) {
  // A second caller on the same board finds the files written already.
  if (!Exists(host + "PLAYER.DAT")) WriteCharacters();
  WriteNodeFiles(host, node, account, players[account], plain, fairy, remote);
  const Terminal::Options o = CallerOptions(root, host, module, node, seed);
  auto t = std::make_unique<Terminal>(o);
  if (!ReachTrail(*t)) {
    ADD_FAILURE() << "no trail menu; the screen:\n" << t->screen_text();
    return nullptr;
  }
  return t;
}

bool ReachTrail(Terminal& t) {
  // The information screen, the terminal test (left unanswered) and the
  // windows of actions other nodes sent (new non-player characters, say).
  return WaitPastPrompts(t, "J)ourney back", "Press any key to continue", " ", TrailBoard::kTimeout);
}

PlayerRecord TrailBoard::Stored(int16_t account) const {
  return BoardTest::Stored("yolm/PLAYER.DAT", account, "yolm/qelvara/PLAYERS.INV");
}

int TrailBoard::ExitsLogged(int node) const {
  char name[16];
  std::snprintf(name, sizeof name, "VOR%03d.LOG", node);
  const std::string log = ReadWholeFile(module + name);
  int count = 0;
  for (size_t at = log.find("Exiting with errorlevel"); at != std::string::npos;
       at = log.find("Exiting with errorlevel", at + 1))
    ++count;
  return count;
}

bool TrailBoard::Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

void TrailBoard::HangUpEndsTheVisit(Terminal& t) {
  t.hangup();
  t.wait_exit(kTimeout);
  ASSERT_FALSE(t.running()) << "the visit went on after the hang-up";
  EXPECT_EQ(Stored(2).on_now, 0);
  EXPECT_FALSE(Exists(module + "KWO_IGMS.1"));
  EXPECT_EQ(ExitsLogged(1), 1);
}
