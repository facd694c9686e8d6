// Reading and writing QELVARA.CFG for the configuration program: defaults,
// the positional reader and the eleven-line CR LF writer.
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

// The line without its keyword: everything after the first blank, with the
// blanks that follow it skipped.  A line without a blank has no value.
std::string_view ValueOf(std::string_view line) {
  size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return {};
  size_t start = line.find_first_not_of(" \t", blank);
  if (start == std::string_view::npos) return {};
  return line.substr(start);
}

std::string_view TrimTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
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

void ParseConfigText(std::string_view text, ConfigSettings* s) {
  s->extra_lines.clear();
  int number = 0;
  for (std::string_view line : DosTextLines(text)) {
    ++number;
    if (number > 11) {
      s->extra_lines.append(line).append("\r\n");
      continue;
    }

    std::string_view value = ValueOf(line);
    switch (number) {
      case 1: SetIfFits(s->sysop_name, value); break;
      case 2: SetIfFits(s->board_name, value); break;
      case 3: SetIfFits(s->host_dir, value); break;
      case 4: SetIfFits(s->nodes, value); break;
      case 5: SetIfFits(s->total_npcs, value); break;
      case 6:
        s->logging = EqualsNoCase(TrimTrailingBlanks(line), "DisableLogging") ? 'N' : 'Y';
        break;
      case 7: SetIfFits(s->marker, line); break;
      case 8: s->show_uninstalled = EqualsNoCase(value, "FALSE") ? 'N' : 'Y'; break;
      case 9: s->major_bbs = value == "TRUE" ? 'Y' : 'N'; break;
      case 10: SetIfFits(s->poll_time, value); break;
      case 11:
        if (EqualsNoCase(value, "DV")) s->multitasker = 'D';
        else if (EqualsNoCase(value, "WIN")) s->multitasker = 'W';
        else if (EqualsNoCase(value, "OS2")) s->multitasker = 'O';
        else s->multitasker = 'N';
        break;
    }
  }
}

bool ReadConfigFile(const char* path, ConfigSettings* settings) {
  *settings = DefaultConfig();
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return false;
  std::string text(kMaxConfigBytes, '\0');
  size_t got = fread(text.data(), 1, text.size(), f);
  fclose(f);
  text.resize(got);
  ParseConfigText(text, settings);
  return true;
}

std::string FormatConfigText(const ConfigSettings& s) {
  const char* multitasker = "NONE";
  if (s.multitasker == 'D') multitasker = "DV";
  else if (s.multitasker == 'O') multitasker = "OS2";
  else if (s.multitasker == 'W') multitasker = "WIN";

  std::string out;
  auto line = [&out](std::string_view a, std::string_view b = {}) {
    out.append(a);
    out.append(b);
    out.append("\r\n");
  };
  line("SysopName ", s.sysop_name);
  line("SystemName ", s.board_name);
  line("BBSDir ", s.host_dir);
  line("Nodes ", s.nodes);
  line("Total_NPCs ", s.total_npcs);
  line(s.logging == 'N' ? "DisableLogging" : ";DisableLogging");
  line(s.marker);
  line(s.show_uninstalled == 'N' ? "ShowUninstalled FALSE" : "ShowUninstalled TRUE");
  line(s.major_bbs == 'Y' ? "MBBS TRUE" : "MBBS FALSE");
  line("PollTime ", s.poll_time);
  line("Multitasker ", multitasker);
  out.append(s.extra_lines);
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
