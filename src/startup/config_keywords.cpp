// The module's configuration keywords: MyConfig, which the kit calls for every
// line of QELVARA.CFG, and the early reading of the two directory keywords.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "startup/startup.h"
#include "startup/state.h"

namespace {

constexpr size_t kMaxConfigFile = 64 * 1024;

// Leading blanks, a sign and digits, as atol reads them; none gives 0.
long LeadingNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (value < 10000000000LL) value = value * 10 + (*text - '0');
  }
  return static_cast<long>(negative ? -value : value);
}

// The value without trailing blanks and line-end characters.
std::string TrimmedValue(const char* value) {
  std::string v(value);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' ||
                        v.back() == '\n')) {
    v.pop_back();
  }
  size_t start = v.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : v.substr(start);
}

}  // namespace

void MyConfig(char* keyword, char* value) {
  if (keyword == nullptr || value == nullptr) return;
  std::string v = TrimmedValue(value);
  if (strcasecmp(keyword, "DOORDIR") == 0) {
    // An over-long value was refused before the kit started; an empty one
    // leaves the binary's directory.
    if (!v.empty()) MakeDirPrefix(v.c_str(), doorpath, sizeof doorpath);
  } else if (strcasecmp(keyword, "Nodes") == 0) {
    nodes = static_cast<int16_t>(LeadingNumber(v.c_str()));
  } else if (strcasecmp(keyword, "TOTAL_NPCS") == 0) {
    total_npcs = static_cast<uint8_t>(LeadingNumber(v.c_str()));
  } else if (strcasecmp(keyword, "POLLTIME") == 0) {
    polltime = static_cast<int16_t>(LeadingNumber(v.c_str()));
  } else if (strcasecmp(keyword, "Multitasker") == 0) {
    if (strcasecmp(v.c_str(), "DV") == 0) {
      time_op = 5;
    } else if (strcasecmp(v.c_str(), "WIN") == 0) {
      time_op = 6;
    } else if (strcasecmp(v.c_str(), "OS2") == 0) {
      time_op = 7;
    } else {
      time_op = 0;
    }
  }
}

int ReadEarlyConfig(const char* path, EarlyConfig* out) {
  *out = EarlyConfig{};
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return -1;
  std::string text(kMaxConfigFile, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);

  std::string_view all(text);
  size_t eof = all.find('\x1a');
  if (eof != std::string_view::npos) all = all.substr(0, eof);
  int result = 0;
  while (!all.empty()) {
    size_t end = all.find('\n');
    std::string_view line = all.substr(0, end);
    all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') continue;
    size_t gap = line.find_first_of(" \t");
    std::string keyword(line.substr(0, gap));
    std::string value =
        TrimmedValue(std::string(gap == std::string_view::npos ? "" : line.substr(gap)).c_str());
    char* slot = nullptr;
    if (strcasecmp(keyword.c_str(), "DOORDIR") == 0) {
      out->has_doordir = true;
      slot = out->doordir;
    } else if (strcasecmp(keyword.c_str(), "BBSDir") == 0) {
      out->has_bbsdir = true;
      slot = out->bbsdir;
    }
    if (slot == nullptr) continue;
    if (value.size() >= sizeof out->doordir) {
      result = -2;
      continue;
    }
    std::memcpy(slot, value.c_str(), value.size() + 1);
  }
  return result;
}
