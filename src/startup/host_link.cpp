// The host link files: INFO.n and NODEn.DAT parsed into the kit's caller
// settings and the yolm record at start, INFO.n written back at exit.
#include "startup/host_link.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/report.h"
#include "host/link_save.h"
#include "host/share.h"
#include "startup/dos_text.h"
#include "startup/startup.h"
#include "startup/startup_failure.h"
#include "world/presence_file.h"

namespace {

constexpr int kLinkLines = 14;
constexpr size_t kMaxTextFile = 4096;  // link and node files are a few lines

// Splits `text` into at most `max` lines; the lines not there are empty.
int SplitLines(const char* text, size_t size, std::string_view* lines, int max) {
  std::vector<std::string_view> found = DosTextLines(std::string_view(text, size), max);
  const int n = static_cast<int>(found.size());
  for (int i = 0; i < max; ++i) lines[i] = i < n ? found[i] : std::string_view{};
  return n;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A number from a link-file line, clamped to 32 bits.
long ReadNumber(std::string_view s) {
  long long value = LeadingNumber(s);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<long>(value);
}

// The line, blanks aside, is `words` in any case.
bool SameWords(std::string_view line, const char* words) {
  return EqualsNoCase(TrimBlanks(line), words);
}

void CopyText(std::string_view s, char* out, size_t cap) {
  size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
  if (n > 0) std::memcpy(out, s.data(), n);  // an empty view may have no data
  out[n] = '\0';
}

// Reads at most kMaxTextFile bytes of an open stream.
std::string ReadBounded(FILE* f) {
  std::string text(kMaxTextFile, '\0');
  size_t got = std::fread(text.data(), 1, text.size(), f);
  text.resize(got);
  return text;
}

// The message shown, with one path in it.
std::string Shown(const char* format, const char* path) {
  char text[400];
  std::snprintf(text, sizeof text, format, path);
  return text;
}

// Joins a directory prefix and a name; ends the start-up when it does not fit.
void BuildPath(char* out, size_t cap, const char* dir, const char* name, const char* suffix) {
  int n = std::snprintf(out, cap, "%s%s%s", dir, name, suffix);
  if (n < 0 || static_cast<size_t>(n) >= cap) {
    std::string path = std::string(dir) + name + suffix;
    StartupFailure(Shown("ERROR: The path %s is too long.\n\r", path.c_str()),
                   "ERROR: The path " + path + " is too long; shorten BBSDir or DOORDIR");
  }
}

// Reports of the record reader held back during the start-up's read.
std::vector<HostReport> held_reports;
void HoldReport(const HostReport& report) { held_reports.push_back(report); }

// Where the host game's files were looked for, for the hints.
std::string LookedIn() {
  return std::string(" (host game directory ") + od_control.info_path +
         ": BBSDir in QELVARA.CFG, else the command line's)";
}

// True when PLAYER.DAT holds a whole record `account` and can be locked for
// reading; the reader itself cannot tell a caller that a record is missing.
bool RecordReadable(const char* path, int account) {
  if (account < 0 || !file_exists(path)) return false;
  FILE* f = myopen(path, "rb", SH_MY_DENYWR);
  if (f == nullptr) return false;
  struct stat st;
  bool whole = fstat(fileno(f), &st) == 0 &&
               st.st_size >= static_cast<off_t>((account + 1) * FULL_RECORD_SIZE);
  std::fclose(f);
  return whole;
}

}  // namespace

void ParseLinkFile(const char* text, size_t size, LinkFile* out) {
  std::string_view lines[kLinkLines];
  SplitLines(text, size, lines, kLinkLines);
  *out = LinkFile{};

  std::string_view account = TrimBlanks(lines[0]);
  bool digits = !account.empty() && account.size() <= 5;
  for (char c : account) digits = digits && c >= '0' && c <= '9';
  long number = ReadNumber(account);
  out->account_ok = digits && number <= INT16_MAX;
  out->account = out->account_ok ? static_cast<int16_t>(number) : -1;

  out->display_mode = static_cast<int>(ReadNumber(lines[1]));
  out->rip = SameWords(lines[2], "RIP YES");
  out->fairy = SameWords(lines[3], "FAIRY YES");
  out->minutes = static_cast<int>(ReadNumber(lines[4]));
  CopyText(lines[5], out->handle, sizeof out->handle);
  CopyText(lines[6], out->first_name, sizeof out->first_name);
  CopyText(lines[7], out->last_name, sizeof out->last_name);
  out->port = lines[8].empty() ? '\0' : lines[8][0];
  out->speed1 = static_cast<int32_t>(ReadNumber(lines[9]));
  out->speed2 = static_cast<int32_t>(ReadNumber(lines[10]));
  // Line 12, the serial access method, is not used.
  CopyText(lines[12], out->status_word, sizeof out->status_word);
  out->clean_mode = SameWords(lines[13], "CLEAN MODE ON");
}

LinkEffects LinkFileEffects(const LinkFile& link, bool majorbbs) {
  LinkEffects fx{};
  fx.ansi = link.display_mode >= 3 || link.rip;
  fx.rip = link.rip;
  if (link.speed1 == 0 && !majorbbs) {
    fx.baud = 0;
  } else {
    fx.baud = link.speed2 == 0 ? link.speed1 : link.speed2;
  }
  bool local = link.port == '0' || link.port == '\0';
  if (local) fx.baud = 0;
  fx.port = local ? 0 : link.port - '0' - 1;
  if (link.last_name[0] == '\0') {
    std::snprintf(fx.user_name, sizeof fx.user_name, "%s", link.first_name);
  } else {
    // Both names are cut to 25; the kit's field keeps what fits.
    std::string full = std::string(link.first_name) + " " + link.last_name;
    CopyText(full, fx.user_name, sizeof fx.user_name);
  }
  return fx;
}

bool ParseNodeFile(const char* text, size_t size, unsigned* address, char* irq) {
  std::string_view lines[4];
  if (SplitLines(text, size, lines, 4) < 4) return false;
  std::string_view line = TrimBlanks(lines[3]);
  if (line.size() < 4) return false;
  for (int i = 0; i < 4; ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != "PORT"[i]) return false;
  }
  // The rest of the word, then "%x %c".
  size_t i = 4;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  std::string rest(line.substr(i));
  unsigned a = 0;
  char c = 0;
  if (std::sscanf(rest.c_str(), "%x %c", &a, &c) != 2) return false;
  *address = a;
  *irq = c;
  return true;
}

std::string FormatLinkFile(const YolmLink& link, bool rip, bool ansi, int minutes,
                           const char* handle, bool fossil) {
  std::string out;
  char line[160];
  auto add = [&](const char* text) {
    out += text;
    out += "\r\n";
  };
  std::snprintf(line, sizeof line, "%d", link.account);
  add(line);
  add(rip ? "5" : ansi ? "3" : "1");
  add(rip ? "RIP YES" : "RIP NO");
  add(link.fairy ? "FAIRY YES" : "FAIRY NO");
  std::snprintf(line, sizeof line, "%d", minutes);
  add(line);
  add(handle);
  add(link.first_name);
  add(link.last_name);
  out += std::string_view(&link.port, link.port == '\0' ? 0 : 1);
  out += "\r\n";
  std::snprintf(line, sizeof line, "%ld", static_cast<long>(link.speed1));
  add(line);
  std::snprintf(line, sizeof line, "%ld", static_cast<long>(link.speed2));
  add(line);
  add(fossil ? "FOSSIL" : "INTERNAL");
  add(link.status_word);
  add(link.clean_mode ? "CLEAN MODE ON" : "CLEAN MODE OFF");
  return out;
}

namespace {

// One process per node: a live visit of ours on this node keeps its presence
// file locked, and a second start must not take its files away.  The claim
// decides it in one step and holds until the presence is written, so of two
// starts at once only one goes on.
void RefuseBusyNode() {
  char path[256];
  BuildPath(path, sizeof path, doorpath, "KWO_IGMS.", node);
  const NodeClaim claim = ClaimPresence(path);
  if (claim == NodeClaim::kBusy ||
      (claim == NodeClaim::kUnclaimed && PresenceHeldLive(path, PROGRAM_NAME))) {
    StartupFailure(Shown("ERROR: Node %s is in use: a caller is already playing there.\n\r", node),
                   std::string("ERROR: Node ") + node +
                       " is in use by a running VORNAS process; a second start there was refused");
  }
}

// INFO.<node>, read and parsed; a missing or unreadable one ends the start-up.
LinkFile ReadLinkFile() {
  char path[256];
  BuildPath(path, sizeof path, od_control.info_path, "INFO.", node);
  if (!file_exists(path)) {
    StartupFailure(Shown("ERROR:\a\a %s Does not exist!\n\r", path),
                   std::string("ERROR: ") + path +
                       " does not exist; the host game writes it before it starts the module" +
                       LookedIn());
  }
  FILE* f = myopen(path, "rb", SH_MY_DENYWR);
  if (f == nullptr) {
    std::string why = ErrnoText();
    StartupFailure(Shown("\a\aERROR OPENING %s\n\r", path),
                   std::string("ERROR Opening: ") + path + " (" + why +
                       "); it must be readable by the board's user and not held by another "
                       "program");
  }
  std::string text = ReadBounded(f);
  std::fclose(f);
  LinkFile link;
  ParseLinkFile(text.data(), text.size(), &link);
  return link;
}

// NODE<node>.DAT: the serial port's address and IRQ, when it names them; a
// missing or unreadable one ends the start-up.
void ReadNodeFile() {
  char path[256];
  char node_file[16];
  std::snprintf(node_file, sizeof node_file, "NODE%s.DAT", node);  // node: at most 4 digits
  BuildPath(path, sizeof path, od_control.info_path, node_file, "");
  FILE* f = file_exists(path) ? myopen(path, "rb", SH_MY_DENYWR) : nullptr;
  if (f == nullptr) {
    std::string why = ErrnoText();
    if (!file_exists(path)) why = "missing";
    StartupFailure(Shown("ERROR OPENING %s\n\r\a", path),
                   std::string("ERROR Opening: ") + path + " (" + why +
                       "); the host game writes it beside INFO." + node + LookedIn());
  }
  std::string text = ReadBounded(f);
  std::fclose(f);
  unsigned address = 0;
  char irq = 0;
  if (ParseNodeFile(text.data(), text.size(), &address, &irq)) {
    od_control.od_com_address = address;
    od_control.od_com_irq = irq;
  }
}

// The yolm record and the kit's caller settings, from the link file.
void ApplyLinkFile(const LinkFile& link) {
  yolm.fairy = link.fairy ? 1 : 0;
  yolm.status_flag = link.status_word[0] != '\0' ? 1 : 0;
  yolm.clean_mode = link.clean_mode ? 1 : 0;
  yolm.account = link.account;
  std::snprintf(yolm.first_name, sizeof yolm.first_name, "%s", link.first_name);
  std::snprintf(yolm.last_name, sizeof yolm.last_name, "%s", link.last_name);
  yolm.speed1 = link.speed1;
  yolm.speed2 = link.speed2;
  yolm.port = link.port;
  std::snprintf(yolm.status_word, sizeof yolm.status_word, "%s", link.status_word);

  LinkEffects fx = LinkFileEffects(link, majorbbs != 0);
  od_control.user_ansi = fx.ansi;
  od_control.user_rip = fx.rip;
  od_control.baud = fx.baud;
  od_control.port = fx.port;
  od_control.user_timelimit = link.minutes;
  std::snprintf(od_control.user_handle, sizeof od_control.user_handle, "%s", link.handle);
  std::snprintf(od_control.user_name, sizeof od_control.user_name, "%s", fx.user_name);
}

// The caller's character.  A record that cannot be read in full ends the
// start-up here, before anything is written: a half-read record written back
// at exit would overwrite someone's character.
void LoadCaller(const LinkFile& link) {
  char path[256];
  BuildPath(path, sizeof path, od_control.info_path, "PLAYER.DAT", "");
  bool loaded = link.account_ok && RecordReadable(path, link.account);
  if (loaded) {
    std::memset(&player, 0, sizeof player);
    // The reader's own reports wait: a read that fails is told once, below,
    // with its hint; the others (a side file) go out as usual.
    held_reports.clear();
    SetReporter(HoldReport);
    loaded = ReadPlayerRecord(player, link.account, kPlayerFile) != RecordRead::kNotRead;
    SetReporter(nullptr);
    if (loaded) {
      for (const HostReport& r : held_reports) ReportOpenError(r.kind, r.path);
    }
  }
  if (!loaded) {
    char shown[400];
    std::snprintf(shown, sizeof shown, "ERROR: The record of account %d can not be read from %s\n\r",
                  link.account_ok ? link.account : -1, path);
    StartupFailure(shown, std::string(shown, std::strlen(shown) - 2) +
                              "; line 1 of INFO." + node +
                              " must name a whole record of it, and the file must be readable" +
                              LookedIn());
  }
}

// Presence: this node is now taken by the caller.
void WritePresence() {
  char path[256];
  BuildPath(path, sizeof path, doorpath, "KWO_IGMS.", node);
  if (WritePresenceFile(path, player.name, PROGRAM_NAME, player.account) != 0) {
    std::string why = ErrnoText();
    StartupFailure(Shown("ERROR OPENING %s\n\r", path),
                   std::string("ERROR Opening: ") + path + " (" + why +
                       "); the module directory must be writable by every node's user");
  }
}

// The node's link file, INFO.<node>, in the host game's directory.
void LinkFilePath(char (&path)[256]) {
  std::snprintf(path, sizeof path, "%sINFO.%s", od_control.info_path, node);
}

// The link file as the visit stands now; true when written whole.
bool WriteLinkFileNow() {
  char path[256];
  LinkFilePath(path);
  std::string text = FormatLinkFile(yolm, od_control.user_rip, od_control.user_ansi,
                                    od_control.user_timelimit, od_control.user_handle,
                                    od_control.od_used_fossil);
  FILE* f = myopen(path, "wb", SH_MY_DENYRW);
  bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

void yolminfo() {
  yolm.fairy = yolm.status_flag = yolm.clean_mode = yolm.account = 0;
  od_control.od_info_type = 9;
  od_control.od_node = std::atoi(node);

  RefuseBusyNode();
  const LinkFile link = ReadLinkFile();
  ReadNodeFile();
  ApplyLinkFile(link);
  LoadCaller(link);
  // A host-form start clears what a crashed visit on this node left behind,
  // only now that the visit can go on (the Kordrum keeps its own files).
  if (!security) RemoveTempFiles();
  WritePresence();
  read_yolm = 1;
  SetLinkFileWriter(WriteLinkFileNow);
}

void WriteYolmInfo() {
  if (!WriteLinkFileNow()) {
    char path[256];
    LinkFilePath(path);
    od_printf("ERROR OPENING %s\n\r", path);
    od_log_write("Error opening the INFO.[NODE] file for update");
    od_exit(1, false);  // from inside the exit hook: ends with code 1 at once
  }
}
