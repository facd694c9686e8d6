// Benchmark runner for the trail: the time from a key at the trail menu to its
// screen being complete, and the module's peak memory over a scripted visit,
// each beside a reference measured in the same run.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/press.h"
#include "host/record_codec.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

PlayerRecord Character(const char* name, int16_t level) {
  PlayerRecord r{};
  std::snprintf(r.raw_name, sizeof r.raw_name, "%s", name);
  std::snprintf(r.name, sizeof r.name, "%s", name);
  std::snprintf(r.real_name, sizeof r.real_name, "%s", name);
  r.hit_points = r.max_hit_points = static_cast<int16_t>(20 * level);
  r.gold = 50000;
  r.bank = 5000;
  r.gems = 40;
  r.strength = static_cast<int16_t>(7 * level);
  r.defense = static_cast<int16_t>(5 * level);
  r.charm = 11;
  r.level = level;
  r.married_to = -1;
  std::snprintf(r.weapon_name, sizeof r.weapon_name, "Short Sword");
  return r;
}

// A host directory with two characters and the module beside it.
std::string MakeBoard() {
  char tmpl[] = "/tmp/bench-trail-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "";
  const std::string host = std::string(tmpl) + "/";
  const std::string module = host + "q/";
  fs::create_directories(module);
  fs::copy_file(VORNAS_BINARY, module + "VORNAS");
  for (const auto& e : fs::directory_iterator(VORNAS_MODULE_DIR))
    if (e.is_regular_file() && e.path().filename() != "VORNAS") fs::copy_file(e.path(), module + e.path().filename().string());
  std::string players;
  for (const PlayerRecord& r : {Character("Brom", 4), Character("Hero", 6)}) {
    uint8_t bytes[FULL_RECORD_SIZE];
    encode_full_record(r, bytes);
    players.append(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  WriteFile(host + "PLAYER.DAT", players);
  WriteFile(module + "QELVARA.CFG", "SysopName Bench\r\nSystemName Bench\r\nBBSDir " + host +
                                        "\r\nNodes 4\r\nPOLLTIME 50\r\nTOTAL_NPCS 0\r\n");
  WriteFile(host + "INFO.1", "1\n3\nRIP NO\nFAIRY NO\n60\nHero\nHero\nCaller\n0\n0\n0\nINTERNAL\nNORMAL\nCLEAN MODE OFF\n");
  WriteFile(host + "NODE1.DAT", "Yolm node file\r\n\r\n\r\nPORT 3F8 4\r\n");
  return host;
}

long PeakKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Times `keys` round trips: a key typed once the program waits again, until
// `answer` (the answer's last bytes) arrives.  Lost keys are counted.
std::vector<double> RoundTrips(Terminal& t, char key, const std::string& answer, int keys, int* lost) {
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    t.pump(20 + (i * 7) % 45);
    t.clear_raw();
    const auto sent = Clock::now();
    t.type(std::string(1, key));
    if (!t.wait_for_raw(answer, 2000)) {
      ++*lost;
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  return ms;
}

// Sends `key` until `text` shows on the screen (a menu drops keys typed
// before it waits).
bool Step(Terminal& t, const std::string& key, const char* text) {
  for (int i = 0; i < 5; ++i) {
    t.pump(150);
    t.type(key);
    if (t.wait_for(text, 3000)) return true;
  }
  std::fprintf(stderr, "no \"%s\" after %s\n", text, key.c_str());
  return false;
}

}  // namespace

int main() {
  const std::string host = MakeBoard();
  if (host.empty()) return 1;

  Terminal::Options o;
  o.argv = {host + "q/VORNAS", "1", host};
  o.env = {"VORNAS_SEED=5", "LANG=C"};
  o.cwd = host;
  o.cp437_wire = true;
  Terminal t(o);
  if (!WaitPastPrompts(t, "J)ourney back", "Press any key to continue", " ", 20000)) {
    std::fprintf(stderr, "the trail never came\n%s\n", t.screen_text().c_str());
    return 1;
  }
  const long start_kb = PeakKb(t.pid());

  // A key the menu does not know redraws the whole trail: clear, VORN0001
  // from the archive, story and menu.  Its last bytes end the screen.
  int lost = 0;
  const std::vector<double> trail = RoundTrips(t, 'X', ")ourney back\n\r", 200, &lost);

  // The scripted visit: the beggar, the flower bed and Garmond, the trailer
  // with a throw of the dice, spying and the demon list, then home.
  bool ok = Step(t, "S", "give to the beggar") && Step(t, "100\r", "Press any key") &&
            Step(t, " ", "J)ourney back") && Step(t, "G", "R)eturn to the trail") &&
            Step(t, "A", "pray he doesn't") && Step(t, "V", "Information") &&
            Step(t, " ", "pray he doesn't") && Step(t, "R", "laughing like a madman") &&
            Step(t, " ", "R)eturn to the trail") && Step(t, "R", "J)ourney back");
  ok = ok && Step(t, "V", "") && Step(t, " ", "E)xit the trailer") && Step(t, "P", "explain my game") &&
       Step(t, "Y", "Minerva Explains") && Step(t, " ", "gold in the box:") &&
       Step(t, "21\r", "Which number") && Step(t, "3", "cup to shake...........") &&
       Step(t, " ", "try again") && Step(t, "N", "E)xit the trailer") && Step(t, "S", "Tell her a name") &&
       Step(t, "Brom\r", "(0 Cancels)?") && Step(t, "5000\r", "Press any key");
  for (int i = 0; ok && i < 5 && t.screen_text().find("E)xit the trailer") == std::string::npos; ++i) {
    t.type(" ");
    t.pump(300);
  }
  ok = ok && Step(t, "C", "Name the demon") && Step(t, "L\r", "") && Step(t, " ", "Name the demon") &&
       Step(t, "Q\r", "E)xit the trailer");
  const long visit_kb = PeakKb(t.pid());
  ok = ok && Step(t, "E", "J)ourney back");
  for (int i = 0; i < 6 && t.running(); ++i) {
    t.type("J");
    t.wait_exit(1000);
  }
  fs::remove_all(host);

  // References in the same run: the pty's own round trip through a program
  // that only echoes, and the peak memory of that program.
  Terminal::Options e;
  e.argv = {"/bin/sh", "-c", "stty raw -echo; exec cat"};
  Terminal echo(e);
  echo.pump(300);
  int echo_lost = 0;
  const long echo_kb = PeakKb(echo.pid());
  const std::vector<double> bare = RoundTrips(echo, 'X', "X", 200, &echo_lost);

  std::printf("The trail menu through the pty\n");
  if (trail.empty()) {
    std::printf("  no key was answered\n");
    return 1;
  }
  std::printf("  key to complete trail screen over %zu keys: median %.3f ms, p90 %.3f ms, max %.3f ms"
              " (target median <= 5 ms)\n",
              trail.size(), Percentile(trail, 0.5), Percentile(trail, 0.9), Percentile(trail, 1.0));
  if (!bare.empty())
    std::printf("  for comparison, a key echoed by cat through the same pty: median %.3f ms\n",
                Percentile(bare, 0.5));
  if (lost) std::printf("  keys the menu dropped (typed before it waited): %d\n", lost);
  std::printf("Peak memory of the module (VmHWM)\n");
  std::printf("  at the trail after start-up: %ld kB\n", start_kb);
  std::printf("  after the scripted visit%s: %ld kB (target <= 4096 kB)\n",
              ok ? "" : " (the script stopped early)", visit_kb);
  std::printf("  for comparison, cat: %ld kB\n", echo_kb);
  return ok ? 0 : 1;
}
