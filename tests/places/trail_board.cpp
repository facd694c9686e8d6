// The trail board: files of a host game and of the module, written from
// character records, and callers started on it and led to the trail menu.
#include "places/trail_board.h"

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

void TrailBoard::SetUp() {
  temp = std::make_unique<TempDir>();
  root = temp->path();
  host = root + "/yolm/";
  module = host + "qelvara/";
  fs::create_directories(module);
  fs::copy_file(VORNAS_BINARY, module + "VORNAS");
  // The module's data files as the build left them (archives, help, items).
  for (const auto& e : fs::directory_iterator(VORNAS_MODULE_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "VORNAS") fs::copy_file(e.path(), module + name);
  }
  if (!Exists(module + "SPECIAL.DAT")) {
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
  players = {BoardCharacter("Ann", 1), BoardCharacter("Brom", 4), BoardCharacter("Grimjaw", 6)};
  npcs.clear();
}

void TrailBoard::TearDown() { temp.reset(); }

void TrailBoard::WriteCharacters() {
  auto encode = [](const std::vector<PlayerRecord>& records, std::string& full, std::string& side) {
    for (PlayerRecord r : records) {
      uint8_t bytes[FULL_RECORD_SIZE];
      encode_full_record(r, bytes);
      full.append(reinterpret_cast<char*>(bytes), sizeof bytes);
      r.real_name[0] = r.name[0];  // the side record's owner mark
      uint8_t inv[INVENTORY_RECORD_SIZE];
      encode_inventory_record(r, inv);
      side.append(reinterpret_cast<char*>(inv), sizeof inv);
    }
  };
  // As many non-player characters as the test gives: start-up then has none
  // to make (each new one would greet every node with a window).
  WriteWholeFile(module + "QELVARA.CFG", "SysopName Test Sysop\r\nSystemName Test Board\r\nBBSDir " +
                                             host + "\r\nNodes 4\r\nPOLLTIME 50\r\nTOTAL_NPCS " +
                                             std::to_string(npcs.size()) + "\r\n");
  std::string full, side;
  encode(players, full, side);
  WriteWholeFile(host + "PLAYER.DAT", full);
  WriteWholeFile(module + "PLAYERS.INV", side);
  if (!npcs.empty()) {
    full.clear();
    side.clear();
    encode(npcs, full, side);
    WriteWholeFile(module + "NPC.DAT", full);
    WriteWholeFile(module + "NPCS.INV", side);
  }
}

std::unique_ptr<Terminal> TrailBoard::Enter(int node, int16_t account, bool plain, unsigned seed,
                                            bool remote) {
  // A second caller on the same board finds the files written already.
  if (!Exists(host + "PLAYER.DAT")) WriteCharacters();
  const PlayerRecord& c = players[account];
  const std::string n = std::to_string(node);
  WriteWholeFile(host + "INFO." + n, std::to_string(account) + "\n" + (plain ? "0" : "3") +
                                         "\nRIP NO\nFAIRY NO\n60\n" + c.name + "\n" + c.name +
                                         "\nCaller\n" + (remote ? "1\n38400\n" : "0\n0\n") +
                                         "0\nINTERNAL\nNORMAL\nCLEAN MODE OFF\n");
  WriteWholeFile(host + "NODE" + n + ".DAT", "Yolm node file\r\n\r\n\r\nPORT 3F8 4\r\n");
  Terminal::Options o;
  o.argv = {module + "VORNAS", n, host};
  o.env = {"VORNAS_SEED=" + std::to_string(seed), "LANG=C"};
  o.cwd = root;
  o.cp437_wire = true;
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
  PlayerRecord r{};
  const std::string full = ReadWholeFile(host + "PLAYER.DAT");
  const std::string side = ReadWholeFile(module + "PLAYERS.INV");
  const size_t at = static_cast<size_t>(account) * FULL_RECORD_SIZE;
  if (full.size() >= at + FULL_RECORD_SIZE)
    decode_full_record(reinterpret_cast<const uint8_t*>(full.data()) + at, r);
  const size_t inv_at = static_cast<size_t>(account) * INVENTORY_RECORD_SIZE;
  if (side.size() >= inv_at + INVENTORY_RECORD_SIZE)
    decode_inventory_record(reinterpret_cast<const uint8_t*>(side.data()) + inv_at, r);
  return r;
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

bool Answer(Terminal& t, const char* text, const std::string& keys) {
  if (!t.wait_for(text, TrailBoard::kTimeout)) return false;
  t.type(keys);
  return true;
}

void Settle(Terminal& t) {
  for (size_t seen = t.raw().size();;) {
    t.pump(200);
    if (t.raw().size() == seen) return;
    seen = t.raw().size();
  }
}

bool Press(Terminal& t, const std::string& key, std::string_view appears) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    Settle(t);  // a screen still being drawn has not reached its menu yet
    t.type(key);
    if (t.wait_for(appears, 3000)) return true;
  }
  return false;
}

int PressUntilExit(Terminal& t, const std::string& key) {
  for (int attempt = 0; attempt < 6 && t.running(); ++attempt) {
    Settle(t);
    t.type(key);
    const int code = t.wait_exit(3000);
    if (code != -1) return code;
  }
  return t.wait_exit(100);
}
