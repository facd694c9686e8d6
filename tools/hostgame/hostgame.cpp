// A stand-in for the host game: makes a demo board (host directory with a
// player file, module directory) and runs the module for a caller on a node.
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/record_codec.h"
#include "serve.h"
#include "startup/config_file.h"
#include "startup/host_link.h"
#include "startup/startup.h"

namespace fs = std::filesystem;

namespace {

// The host directory must fit the module's door-information directory.
constexpr size_t kMaxHostDir = sizeof od_control.info_path - 1;

struct Paths {
  std::string host;    // ends in '/'
  std::string module;  // ends in '/'
};

Paths BoardPaths(const char* dir) {
  std::string root = fs::weakly_canonical(fs::absolute(dir)).string();
  if (root.empty() || root.back() != '/') root += '/';
  return {root + "yolm/", root + "yolm/qelvara/"};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

PlayerRecord Character(const char* raw_name, const char* real_name, int16_t level, uint8_t sex) {
  PlayerRecord r{};
  std::snprintf(r.raw_name, sizeof r.raw_name, "%s", raw_name);
  std::snprintf(r.real_name, sizeof r.real_name, "%s", real_name);
  r.max_hit_points = static_cast<int16_t>(15 + 22 * (level - 1));
  r.hit_points = r.max_hit_points;
  r.weapon_number = level;
  r.defense = static_cast<int16_t>(1 + 6 * (level - 1));
  r.strength = static_cast<int16_t>(10 + 9 * (level - 1));
  r.charm = static_cast<int16_t>(3 + 2 * level);
  r.level = level;
  r.gold = 150L * level * level;
  r.bank = 400L * level;
  r.gems = static_cast<int16_t>(level);
  r.experience = 120L * level * level * level;
  r.sex = sex;
  r.forest_fights = 15;
  r.player_fights = 3;
  r.last_day_on = 1;
  r.last_day_played = 1;
  r.married_to = -1;
  r.skill_class = static_cast<uint8_t>(1 + level % 3);
  r.skill_points[r.skill_class - 1] = static_cast<uint8_t>(level);
  r.skill_uses[r.skill_class - 1] = static_cast<uint8_t>(level);
  return r;
}

std::string DemoPlayers() {
  static const char* const kWeapons[] = {"Stick", "Short Sword", "Battle Axe", "Mace", "Spear"};
  static const char* const kArmour[] = {"Coat", "Leather", "Chain Mail", "Scale Mail", "Robes"};
  PlayerRecord cast[] = {
      Character("Kestrel", "Ann Sommer", 3, 1),
      Character("`4Grim`2jaw", "Walter Brenner", 8, 0),  // a name with colour codes
      Character("Sable", "Joan Park", 1, 1),
      Character("Old Tom", "Tom Ward", 12, 0),
      Character("Fennick", "Lars Fenn", 5, 0),
  };
  cast[2].hit_points = 4;  // hurt
  cast[3].in_inn = 5;      // sleeping at the inn
  cast[4].horse = 1;
  std::string bytes;
  int i = 0;
  for (PlayerRecord& r : cast) {
    std::snprintf(r.weapon_name, sizeof r.weapon_name, "%s", kWeapons[i]);
    std::snprintf(r.armour_name, sizeof r.armour_name, "%s", kArmour[i]);
    r.armour_number = static_cast<int16_t>(i + 1);
    ++i;
    uint8_t out[FULL_RECORD_SIZE];
    encode_full_record(r, out);
    bytes.append(reinterpret_cast<char*>(out), sizeof out);
  }
  return bytes;
}

// Copies the module build into the board: a file is replaced (through a
// rename, so a running binary is not disturbed) only when it differs.
bool SyncModule(const fs::path& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    std::fprintf(stderr, "hostgame: no module build at %s\n", from.c_str());
    return false;
  }
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    fs::path target = fs::path(to) / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    if (!e.is_regular_file()) continue;
    std::string bytes = ReadFile(e.path().string());
    if (fs::exists(target) && ReadFile(target.string()) == bytes) continue;
    fs::path temp = target.string() + ".new";
    if (!WriteFile(temp.string(), bytes)) return false;
    fs::permissions(temp, fs::status(e.path()).permissions());
    fs::rename(temp, target);
  }
  return true;
}

// The demo is played in a local terminal, which is UTF-8 these days: its
// configuration says AUTO, where a real board's callers get the CP437 default.
// A board made before the keyword existed gets it too.
bool KeepDemoCharset(const std::string& cfg) {
  ConfigSettings s;
  if (!ReadConfigFile(cfg.c_str(), &s)) return true;
  for (const std::string& line : s.lines)
    if (line.size() >= 7 && strncasecmp(line.c_str(), "Charset", 7) == 0) return true;
  s.lines.push_back("Charset AUTO");
  if (WriteConfigFile(cfg.c_str(), s) == 0) return true;
  std::fprintf(stderr, "hostgame: cannot write %s\n", cfg.c_str());
  return false;
}

int MakeBoard(const char* dir) {
  Paths p = BoardPaths(dir);
  if (p.host.size() > kMaxHostDir) {
    std::fprintf(stderr, "hostgame: %s is longer than %zu characters\n", p.host.c_str(),
                 kMaxHostDir);
    return 1;
  }
  fs::create_directories(p.module);
  const char* build = std::getenv("VORNAS_MODULE_BUILD");
  if (!SyncModule(build != nullptr ? build : VORNAS_MODULE_BUILD_DIR, p.module)) return 1;

  bool fresh = false;
  if (!fs::exists(p.host + "PLAYER.DAT")) {
    WriteFile(p.host + "PLAYER.DAT", DemoPlayers());
    fresh = true;
  }
  std::string cfg = p.module + "QELVARA.CFG";
  if (!fs::exists(cfg)) {
    ConfigSettings s = DefaultConfig();
    std::snprintf(s.sysop_name, sizeof s.sysop_name, "%s", "Demo Sysop");
    std::snprintf(s.board_name, sizeof s.board_name, "%s", "Qelvara Demo Board");
    std::snprintf(s.host_dir, sizeof s.host_dir, "%s", p.host.c_str());
    std::snprintf(s.nodes, sizeof s.nodes, "%s", "4");
    ParseConfigText(FormatConfigText(s), &s);
    if (WriteConfigFile(cfg.c_str(), s) != 0) {
      std::fprintf(stderr, "hostgame: cannot write %s\n", cfg.c_str());
      return 1;
    }
    fresh = true;
  }
  if (!KeepDemoCharset(cfg)) return 1;
  if (fresh) std::printf("Demo board ready: host game in %s, module in %s\n", p.host.c_str(),
                         p.module.c_str());
  return 0;
}

// The link file the host game writes for a caller in ANSI with 60 minutes,
// local or (remote) on COM1: first and last name from the real name
// ("Ann Sommer" -> "Ann", "Sommer"); odd accounts have a fairy.
std::string LinkFileFor(const PlayerRecord& r, bool remote) {
  YolmLink link{};
  link.account = r.account;
  link.fairy = r.account % 2 == 1 ? 1 : 0;
  std::string name(r.real_name);
  size_t gap = name.find(' ');
  std::snprintf(link.first_name, sizeof link.first_name, "%s", name.substr(0, gap).c_str());
  std::snprintf(link.last_name, sizeof link.last_name, "%s",
                gap == std::string::npos ? "" : name.substr(gap + 1).c_str());
  // A remote caller: COM1 at 38400, so that a lost line counts as carrier loss.
  link.port = remote ? '1' : '0';
  link.speed1 = remote ? 38400 : 0;
  std::snprintf(link.status_word, sizeof link.status_word, "%s", "NORMAL");
  return FormatLinkFile(link, false, true, 60, r.name, false);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void ReportRecord(const PlayerRecord& a, const PlayerRecord& b) {
  struct Field {
    const char* name;
    long before, after;
  } fields[] = {
      {"hit points", a.hit_points, b.hit_points}, {"gold", a.gold, b.gold},
      {"bank", a.bank, b.bank},                   {"gems", a.gems, b.gems},
      {"charm", a.charm, b.charm},                {"experience", a.experience, b.experience},
      {"level", a.level, b.level},                {"on-line flag", a.on_now, b.on_now},
  };
  bool any = false;
  for (const Field& f : fields) {
    if (f.before == f.after) continue;
    std::printf("  %-14s %ld -> %ld\n", f.name, f.before, f.after);
    any = true;
  }
  if (!any) std::printf("  (character unchanged)\n");
}

int Play(const char* dir, const char* node_text, const char* account_text, bool remote) {
  int node = 0;
  if (!ParseNodeText(node_text, &node)) {
    std::fprintf(stderr, "hostgame: node must be a number from 1 to 9999\n");
    return 1;
  }
  Paths p = BoardPaths(dir);
  std::string players = ReadFile(p.host + "PLAYER.DAT");
  int count = static_cast<int>(players.size() / FULL_RECORD_SIZE);
  if (count == 0) {
    std::fprintf(stderr, "hostgame: no characters in %sPLAYER.DAT (make-board first)\n",
                 p.host.c_str());
    return 1;
  }
  int account = (node - 1) % count;
  if (account_text != nullptr) {
    char* end = nullptr;
    account = static_cast<int>(std::strtol(account_text, &end, 10));
    if (*account_text == '\0' || *end != '\0' || account < 0 || account >= count) {
      std::fprintf(stderr, "hostgame: account must be 0 to %d\n", count - 1);
      return 1;
    }
  }
  PlayerRecord before{};
  decode_full_record(reinterpret_cast<const uint8_t*>(players.data()) + account * FULL_RECORD_SIZE,
                     before);
  before.account = static_cast<int16_t>(account);

  std::string n = node_text;
  std::string info = LinkFileFor(before, remote);
  WriteFile(p.host + "INFO." + n, info);
  WriteFile(p.host + "NODE" + n + ".DAT",
            "Yolm node " + n + "\r\nLocal console\r\n\r\nPORT 3F8 4\r\n");

  const std::string mail_path = p.host + "MAIL" + std::to_string(account) + ".DAT";
  const size_t mail_before = ReadFile(mail_path).size();

  std::fflush(stdout);
  // A remote caller's hang-up reaches the module; the host game waits for it
  // to finish its exit sequence.
  if (remote) signal(SIGHUP, SIG_IGN);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGHUP, SIG_DFL);
    std::string binary = p.module + "VORNAS";
    execl(binary.c_str(), binary.c_str(), node_text, p.host.c_str(), static_cast<char*>(nullptr));
    std::perror(binary.c_str());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  std::printf("\r\nBack in the host game: the module ended with code %d.\n", code);
  std::vector<std::string> was = Lines(info), now = Lines(ReadFile(p.host + "INFO." + n));
  static const char* const kLine[] = {"account",    "display",     "RIP",         "fairy",
                                      "minutes left", "handle",    "first name",  "last name",
                                      "port",       "speed",       "speed 2",     "serial",
                                      "status",     "clean mode"};
  std::printf("INFO.%s:\n", n.c_str());
  bool changed = false;
  for (size_t i = 0; i < 14; ++i) {
    std::string a = i < was.size() ? was[i] : "", b = i < now.size() ? now[i] : "";
    if (a == b) continue;
    std::printf("  %-14s %s -> %s\n", kLine[i], a.c_str(), b.c_str());
    changed = true;
  }
  if (!changed) std::printf("  (unchanged)\n");

  players = ReadFile(p.host + "PLAYER.DAT");
  if (players.size() >= (account + 1) * FULL_RECORD_SIZE) {
    PlayerRecord after = before;
    decode_full_record(
        reinterpret_cast<const uint8_t*>(players.data()) + account * FULL_RECORD_SIZE, after);
    std::printf("%s (record %d):\n", after.name, account);
    ReportRecord(before, after);
  }
  // Mail that other callers sent while this one was away: the new entries,
  // codes and all, as the host game would read them.
  const std::string mail = ReadFile(mail_path);
  if (mail.size() > mail_before) {
    std::printf("New mail in MAIL%d.DAT:\n", account);
    for (const std::string& line : Lines(mail.substr(mail_before))) {
      std::string shown;
      for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20) shown += c;
      std::printf("  %s\n", shown.c_str());
    }
  }
  return code;
}

// The usage text: on stdout for --help, on stderr after a wrong command.
void Usage(FILE* out) {
  std::fprintf(out,
               "usage: hostgame make-board DIR          demo board in DIR (refreshes the module)\n"
               "       hostgame play DIR NODE [ACCOUNT] runs the module for NODE\n"
               "       hostgame serve DIR PORT          telnet on 127.0.0.1:PORT, a node per caller\n"
               "A stand-in for the host game: it makes a demo board (DIR/yolm/ with a\n"
               "player file, the module in DIR/yolm/qelvara/) and runs the module for a\n"
               "caller on a node as the host game would: link files, then VORNAS.\n");
}

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "help") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make-board") == 0) return MakeBoard(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "play") == 0) {
    // "--remote": the caller's link file says COM1 at 38400 (the loopback board).
    bool remote = argc >= 3 && std::strcmp(argv[2], "--remote") == 0;
    int first = remote ? 3 : 2;
    if (argc == first + 2 || argc == first + 3)
      return Play(argv[first], argv[first + 1], argc == first + 3 ? argv[first + 2] : nullptr,
                  remote);
  }
  if (argc == 4 && std::strcmp(argv[1], "serve") == 0) {
    Paths p = BoardPaths(argv[2]);
    if (!fs::exists(p.host + "PLAYER.DAT")) {
      std::fprintf(stderr, "hostgame: no board in %s (make-board first)\n", argv[2]);
      return 1;
    }
    return Serve(argv[2], p.host.c_str(), p.module.c_str(), argv[3], "/proc/self/exe");
  }
  if (argc == 2 && IsHelp(argv[1])) {
    Usage(stdout);
    return 0;
  }
  Usage(stderr);
  return 2;
}
