// play: a caller's visit as the host game runs it: his record marked on-line,
// the link files written (with the fairy the host keeps for him), the module
// run, the fairy and the on-line flag settled afterwards, and a report of
// everything the visit changed.
#include "play.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "board_files.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "items/item_record.h"
#include "startup/host_link.h"
#include "startup/startup.h"

namespace {

// The link file the host game writes for a caller in ANSI with 60 minutes,
// local or (remote) on COM1: first and last name from the real name
// ("Ann Sommer" -> "Ann", "Sommer").
std::string LinkFileFor(const PlayerRecord& r, bool fairy, bool remote) {
  YolmLink link{};
  link.account = r.account;
  link.fairy = fairy ? 1 : 0;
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

// Text from a file, without control bytes, for this terminal.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) shown += c;
  return shown;
}

// What the link file came back with, line by line.
void ReportLinkFile(const std::string& n, const std::string& was, const std::string& now) {
  static const char* const kLine[] = {"account",      "display",    "RIP",        "fairy",
                                      "minutes left", "handle",     "first name", "last name",
                                      "port",         "speed",      "speed 2",    "serial",
                                      "status",       "clean mode"};
  std::vector<std::string> a = Lines(was), b = Lines(now);
  std::printf("INFO.%s:\n", n.c_str());
  bool changed = false;
  for (size_t i = 0; i < 14; ++i) {
    std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
    if (x == y) continue;
    std::printf("  %-22s %s -> %s\n", kLine[i], Printable(x).c_str(), Printable(y).c_str());
    changed = true;
  }
  if (!changed) std::printf("  (unchanged)\n");
}

// The item's name from the module's item files ("item N" when unknown).
std::string ItemName(int16_t item) {
  if (GetTreasureData(item) != 1) return "item " + std::to_string(item);
  char name[sizeof current_treasure.name];
  strip_colour_codes(name, sizeof name, current_treasure.name);
  return Printable(name);
}

// The pack, item by item, in lines that fit the 80 columns after the
// report's 25-column label.
std::string PackText(const PlayerRecord& r) {
  std::string text, line;
  for (int i = 0; i < 20; ++i) {
    if (r.item_ids[i] == 0) continue;
    std::string item = ItemName(r.item_ids[i]);
    if (r.item_counts[i] != 0) item += " (" + std::to_string(r.item_counts[i]) + ")";
    if (!line.empty() && line.size() + item.size() + 2 > 54) {
      text += line + ",\n" + std::string(25, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + item;
  }
  text += line;
  return text.empty() ? "(empty)" : text;
}

}  // namespace

std::vector<RecordChange> RecordChanges(const PlayerRecord& a, const PlayerRecord& b) {
  std::vector<RecordChange> out;
  auto number = [&out](const std::string& name, long x, long y) {
    if (x != y) out.push_back({name, std::to_string(x), std::to_string(y)});
  };
  auto text = [&out](const std::string& name, const char* x, const char* y) {
    if (std::strcmp(x, y) != 0) out.push_back({name, Printable(x), Printable(y)});
  };
#define NUMBER(f) number(#f, a.f, b.f)
#define TEXT(f) text(#f, a.f, b.f)
  TEXT(raw_name);
  TEXT(real_name);
  NUMBER(hit_points);
  NUMBER(max_hit_points);
  NUMBER(weapon_number);
  TEXT(weapon_name);
  NUMBER(seen_master);
  NUMBER(forest_fights);
  NUMBER(player_fights);
  NUMBER(gold);
  NUMBER(bank);
  NUMBER(defense);
  NUMBER(strength);
  NUMBER(charm);
  NUMBER(seen_dragon);
  NUMBER(seen_violet);
  NUMBER(level);
  NUMBER(last_day_played);
  TEXT(armour_name);
  NUMBER(armour_number);
  NUMBER(dead);
  NUMBER(in_inn);
  NUMBER(gems);
  NUMBER(experience);
  NUMBER(sex);
  NUMBER(seen_bard);
  NUMBER(last_day_reincarnated);
  NUMBER(lays);
  NUMBER(on_now);
  NUMBER(last_day_on);
  TEXT(time_entered);
  NUMBER(skill_class);
  NUMBER(horse);
  NUMBER(married_to);
  NUMBER(kids);
  NUMBER(game_wins);
  for (int i = 0; i < 3; ++i) {
    number("skill_points[" + std::to_string(i) + "]", a.skill_points[i], b.skill_points[i]);
    number("skill_uses[" + std::to_string(i) + "]", a.skill_uses[i], b.skill_uses[i]);
  }
  NUMBER(player_kills);
  NUMBER(weird_event);
  NUMBER(done_secret);
  NUMBER(flirted);
  NUMBER(host_95);
  NUMBER(host_97);
  NUMBER(host_189);
  TEXT(host_203);
  NUMBER(host_241);
  NUMBER(host_242);
  NUMBER(host_244);
  for (int i = 0; i < 3; ++i)
    number("host_254[" + std::to_string(i) + "]", a.host_254[i], b.host_254[i]);
  for (int i = 0; i < 20; ++i) {
    if (a.item_ids[i] == b.item_ids[i] && a.item_counts[i] == b.item_counts[i]) continue;
    auto slot = [](int16_t id, int16_t count) {
      return id == 0 ? std::string("(empty)")
                     : ItemName(id) + (count != 0 ? " (" + std::to_string(count) + ")" : "");
    };
    out.push_back({"pack slot " + std::to_string(i + 1), slot(a.item_ids[i], a.item_counts[i]),
                   slot(b.item_ids[i], b.item_counts[i])});
  }
  for (int i = 0; i < 6; ++i)
    text("desc_lines[" + std::to_string(i) + "]", a.desc_lines[i], b.desc_lines[i]);
  TEXT(death_cry);
  TEXT(victory_cry);
  NUMBER(bbs);
  NUMBER(day_counter0);
  NUMBER(day_counter1);
  NUMBER(day_counter2);
  NUMBER(day_counter3);
  NUMBER(resurrections_today);
  NUMBER(family_995);
  NUMBER(counters_day);
#undef NUMBER
#undef TEXT
  return out;
}

int Play(const char* dir, const char* node_text, const char* account_text, bool remote) {
  int node = 0;
  if (!ParseNodeText(node_text, &node)) {
    std::fprintf(stderr, "hostgame: node must be a number from 1 to 9999\n");
    return 1;
  }
  BoardPaths p = PathsOf(dir);
  int count = CountPlayers(p);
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
  UseBoard(p);

  // The host game lets nobody dead into its modules until the next day.
  PlayerRecord before{};
  if (GetPlayerInfo(before, static_cast<int16_t>(account), 0) != 0) {
    std::fprintf(stderr, "hostgame: record %d cannot be read\n", account);
    return 1;
  }
  if (before.dead == 5) {
    std::printf("%s is dead and may play again tomorrow (hostgame newday %s starts it).\n",
                Printable(before.name).c_str(), dir);
    return 1;
  }
  // He enters the host game: on-line, today, at this time.
  const int16_t today = HostDay(p);
  char entered[6];
  std::time_t now = std::time(nullptr);
  std::strftime(entered, sizeof entered, "%H:%M", std::localtime(&now));
  UpdatePlayer(p, account, [&](PlayerRecord& r) {
    r.on_now = 1;
    r.last_day_on = today;
    r.last_day_played = today;
    std::snprintf(r.time_entered, sizeof r.time_entered, "%s", entered);
  });
  GetPlayerInfo(before, static_cast<int16_t>(account), 0);

  std::string n = node_text;
  std::string info = LinkFileFor(before, HasFairy(p, account), remote);
  WriteWholeFile(p.host + "INFO." + n, info);
  WriteWholeFile(p.host + "NODE" + n + ".DAT",
                 "Yolm node " + n + "\r\nLocal console\r\n\r\nPORT 3F8 4\r\n");

  const std::string mail_path = p.host + "MAIL" + std::to_string(account) + ".DAT";
  const size_t mail_before = ReadWholeFile(mail_path).size();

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

  // Back in the host game: the fairy as the module left it, and (the caller
  // leaving the host game too) off-line.
  const std::string info_after = ReadWholeFile(p.host + "INFO." + n);
  LinkFile back;
  ParseLinkFile(info_after.data(), info_after.size(), &back);
  std::vector<std::string> back_lines = Lines(info_after);
  if (back.account_ok && back.account == account && back_lines.size() >= 4)
    SetFairy(p, account, back.fairy);
  PlayerRecord after = before;
  GetPlayerInfo(after, static_cast<int16_t>(account), 0);
  UpdatePlayer(p, account, [](PlayerRecord& r) { r.on_now = 0; });

  // The report, on a clean screen.
  std::printf("\x1b[0m\x1b[2J\x1b[H");
  std::printf("Back in the host game: the module ended with code %d.\n", code);
  ReportLinkFile(n, info, info_after);
  std::printf("%s (record %d):\n", Printable(after.name).c_str(), account);
  std::vector<RecordChange> changes = RecordChanges(before, after);
  for (const RecordChange& c : changes)
    std::printf("  %-22s %s -> %s\n", c.field.c_str(), c.before.c_str(), c.after.c_str());
  if (changes.empty()) std::printf("  (character unchanged)\n");
  std::printf("  %-22s %s\n", "pack", PackText(after).c_str());
  if (after.on_now != 0) std::printf("  %-22s %d -> 0 (he left the host game)\n", "on_now", after.on_now);

  // Mail that other callers sent while this one was away: the new entries,
  // codes and all, as the host game would read them.
  const std::string mail = ReadWholeFile(mail_path);
  if (mail.size() > mail_before) {
    std::printf("New mail in MAIL%d.DAT:\n", account);
    for (const std::string& line : Lines(mail.substr(mail_before)))
      std::printf("  %s\n", Printable(line).c_str());
  }
  return code;
}
