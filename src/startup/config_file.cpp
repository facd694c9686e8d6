// Reading and writing QELVARA.CFG for the configuration program: defaults,
// the keyword reader and the writer that keeps the sysop's own lines.
#include "kit/regular_file.h"
#include "startup/config_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "startup/dos_text.h"
#include "startup/file_replace.h"

namespace {

constexpr size_t kMaxConfigBytes = 64 * 1024;

template <size_t N>
void SetText(char (&field)[N], const char* text) {
  snprintf(field, N, "%s", text);
}

// Copies `value` into the field when it fits; otherwise the field keeps its
// old value (a clipped path or name would be saved back wrong).
template <size_t N>
void SetIfFits(char (&field)[N], std::string_view value) {
  if (value.size() >= N) return;
  if (!value.empty()) memcpy(field, value.data(), value.size());
  field[value.size()] = '\0';
}

// The line without its keyword: everything after the first word, with the
// blanks around it skipped.  A line of one word has no value.
std::string_view ValueOf(std::string_view line) {
  size_t word = line.find_first_not_of(" \t");
  if (word == std::string_view::npos) return {};
  size_t blank = line.find_first_of(" \t", word);
  if (blank == std::string_view::npos) return {};
  size_t start = line.find_first_not_of(" \t", blank);
  if (start == std::string_view::npos) return {};
  return line.substr(start);
}

std::string_view TrimTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

// The whole line without the blanks around it.
std::string_view ValueOrLine(std::string_view line) {
  line = TrimTrailingBlanks(line);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

ConfigSettings DefaultConfig() {
  ConfigSettings s{};
  SetText(s.sysop_name, "No Name");
  SetText(s.board_name, "No Board");
  SetText(s.host_dir, "C:\\YOLM\\");
  s.logging = 'Y';
  SetText(s.nodes, "2");
  SetText(s.total_npcs, "10");
  SetText(s.marker, ";FALSE");
  s.show_uninstalled = 'Y';
  s.major_bbs = 'N';
  SetText(s.poll_time, "50");
  s.multitasker = 'N';
  return s;
}

namespace {

// The lines the editor knows, in the order of a first run's file.
enum class Kind {
  kSysopName, kSystemName, kBBSDir, kNodes, kTotalNpcs, kLogging, kMarker,
  kShowUninstalled, kMBBS, kPollTime, kMultitasker, kCount, kOther = kCount
};

// Which setting `line` gives (kOther for comments and the kit's keywords).
Kind KindOf(std::string_view line) {
  std::string_view text = ValueOrLine(line);
  if (EqualsNoCase(text, ";DisableLogging")) return Kind::kLogging;
  if (EqualsNoCase(text, ";TRUE") || EqualsNoCase(text, ";FALSE")) return Kind::kMarker;
  std::string_view keyword = text.substr(0, text.find_first_of(" \t"));
  static const struct {
    const char* keyword;
    Kind kind;
  } kKeywords[] = {
      {"SysopName", Kind::kSysopName},   {"SystemName", Kind::kSystemName},
      {"BBSDir", Kind::kBBSDir},         {"Nodes", Kind::kNodes},
      {"Total_NPCs", Kind::kTotalNpcs},  {"DisableLogging", Kind::kLogging},
      {"ShowUninstalled", Kind::kShowUninstalled}, {"MBBS", Kind::kMBBS},
      {"PollTime", Kind::kPollTime},     {"Multitasker", Kind::kMultitasker},
  };
  for (const auto& k : kKeywords)
    if (EqualsNoCase(keyword, k.keyword)) return k.kind;
  return Kind::kOther;
}

// Applies a line of kind `kind` to the settings.
void Apply(Kind kind, std::string_view line, ConfigSettings* s) {
  std::string_view value = TrimTrailingBlanks(ValueOf(line));
  switch (kind) {
    case Kind::kSysopName: SetIfFits(s->sysop_name, value); break;
    case Kind::kSystemName: SetIfFits(s->board_name, value); break;
    case Kind::kBBSDir: SetIfFits(s->host_dir, value); break;
    case Kind::kNodes: SetIfFits(s->nodes, value); break;
    case Kind::kTotalNpcs: SetIfFits(s->total_npcs, value); break;
    case Kind::kLogging:
      // The kit turns logging off for a DisableLogging line, whatever follows.
      s->logging = line.substr(line.find_first_not_of(" \t")).starts_with(';') ? 'Y' : 'N';
      break;
    case Kind::kMarker: SetIfFits(s->marker, ValueOrLine(line)); break;
    case Kind::kShowUninstalled: s->show_uninstalled = EqualsNoCase(value, "FALSE") ? 'N' : 'Y'; break;
    case Kind::kMBBS: s->major_bbs = value == "TRUE" ? 'Y' : 'N'; break;
    case Kind::kPollTime: SetIfFits(s->poll_time, value); break;
    case Kind::kMultitasker:
      if (EqualsNoCase(value, "DV")) s->multitasker = 'D';
      else if (EqualsNoCase(value, "WIN")) s->multitasker = 'W';
      else if (EqualsNoCase(value, "OS2")) s->multitasker = 'O';
      else s->multitasker = 'N';
      break;
    case Kind::kOther: break;
  }
}

// The line the editor writes for a setting.
std::string EditorLine(Kind kind, const ConfigSettings& s) {
  const char* multitasker = "NONE";
  if (s.multitasker == 'D') multitasker = "DV";
  else if (s.multitasker == 'O') multitasker = "OS2";
  else if (s.multitasker == 'W') multitasker = "WIN";
  switch (kind) {
    case Kind::kSysopName: return std::string("SysopName ") + s.sysop_name;
    case Kind::kSystemName: return std::string("SystemName ") + s.board_name;
    case Kind::kBBSDir: return std::string("BBSDir ") + s.host_dir;
    case Kind::kNodes: return std::string("Nodes ") + s.nodes;
    case Kind::kTotalNpcs: return std::string("Total_NPCs ") + s.total_npcs;
    case Kind::kLogging: return s.logging == 'N' ? "DisableLogging" : ";DisableLogging";
    case Kind::kMarker: return s.marker;
    case Kind::kShowUninstalled:
      return s.show_uninstalled == 'N' ? "ShowUninstalled FALSE" : "ShowUninstalled TRUE";
    case Kind::kMBBS: return s.major_bbs == 'Y' ? "MBBS TRUE" : "MBBS FALSE";
    case Kind::kPollTime: return std::string("PollTime ") + s.poll_time;
    case Kind::kMultitasker: return std::string("Multitasker ") + multitasker;
    case Kind::kOther: break;
  }
  return {};
}

}  // namespace

void ParseConfigText(std::string_view text, ConfigSettings* s) {
  s->lines.clear();
  for (std::string_view line : DosTextLines(text)) {
    s->lines.emplace_back(line);
    Kind kind = KindOf(line);
    if (kind != Kind::kOther) Apply(kind, line, s);
  }
}

bool ReadConfigFile(const char* path, ConfigSettings* settings) {
  *settings = DefaultConfig();
  FILE* f = kit_open_regular(path);
  if (f == nullptr) return false;
  std::string text(kMaxConfigBytes, '\0');
  size_t got = fread(text.data(), 1, text.size(), f);
  fclose(f);
  text.resize(got);
  ParseConfigText(text, settings);
  return true;
}

std::string FormatConfigText(const ConfigSettings& s) {
  std::string out;
  bool written[static_cast<int>(Kind::kCount)] = {};
  for (const std::string& line : s.lines) {
    Kind kind = KindOf(line);
    if (kind == Kind::kOther) {
      out.append(line).append("\r\n");
      continue;
    }
    written[static_cast<int>(kind)] = true;
    // A line that still says what the setting holds stays as the sysop wrote it.
    ConfigSettings as_read = s;
    Apply(kind, line, &as_read);
    std::string wanted = EditorLine(kind, s);
    out.append(EditorLine(kind, as_read) == wanted ? line : wanted).append("\r\n");
  }
  for (int k = 0; k < static_cast<int>(Kind::kCount); ++k)
    if (!written[k]) out.append(EditorLine(static_cast<Kind>(k), s)).append("\r\n");
  return out;
}

int WriteConfigFile(const char* path, const ConfigSettings& settings) {
  std::string text = FormatConfigText(settings);
  return ReplaceFileContents(path, text.data(), text.size());
}

bool StoreHostDirectory(const char* typed, char* out, size_t out_size) {
  size_t len = strlen(typed);
  const char* separator = "";
  if (len == 0 || (typed[len - 1] != '/' && typed[len - 1] != '\\'))
    separator = strchr(typed, '\\') != nullptr && strchr(typed, '/') == nullptr ? "\\" : "/";
  if (len + strlen(separator) >= out_size) return false;
  snprintf(out, out_size, "%s%s", typed, separator);
  return true;
}
