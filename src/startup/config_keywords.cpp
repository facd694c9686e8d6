// The module's configuration keywords: MyConfig, which the kit calls for every
// line of QELVARA.CFG, and the early reading of the two directory keywords.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/config.h"
#include "startup/startup.h"
#include "host/settings.h"
#include "host/state.h"

namespace {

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
    EditSettings().nodes = static_cast<int16_t>(LeadingNumber(v.c_str()));
  } else if (strcasecmp(keyword, "TOTAL_NPCS") == 0) {
    EditSettings().total_npcs = static_cast<uint8_t>(LeadingNumber(v.c_str()));
  } else if (strcasecmp(keyword, "POLLTIME") == 0) {
    // Kept in 16 bits: a value that does not fit would wrap into another.
    const long long ms = LeadingNumber(v.c_str());
    if (ms < INT16_MIN || ms > INT16_MAX)
      kit_config_warning("POLLTIME", v.c_str(), "milliseconds from -32768 to 32767; the setting is kept");
    else
      EditSettings().polltime = static_cast<int16_t>(ms);
  } else if (strcasecmp(keyword, "Multitasker") == 0) {
    if (strcasecmp(v.c_str(), "DV") == 0) {
      EditSettings().time_op = 5;
    } else if (strcasecmp(v.c_str(), "WIN") == 0) {
      EditSettings().time_op = 6;
    } else if (strcasecmp(v.c_str(), "OS2") == 0) {
      EditSettings().time_op = 7;
    } else {
      EditSettings().time_op = 0;
    }
  }
}

int ReadEarlyConfig(const char* path, EarlyConfig* out) {
  *out = EarlyConfig{};
  struct Scan {
    EarlyConfig* out;
    int result;
  } scan{out, 0};
  auto each = [](char* keyword, char* value, void* context) {
    Scan& scan = *static_cast<Scan*>(context);
    char* slot = nullptr;
    if (strcmp(keyword, "DOORDIR") == 0) {
      scan.out->has_doordir = true;
      slot = scan.out->doordir;
    } else if (strcmp(keyword, "BBSDIR") == 0) {
      scan.out->has_bbsdir = true;
      slot = scan.out->bbsdir;
    } else if (strcmp(keyword, "DISABLELOGGING") == 0) {
      scan.out->disable_logging = true;
    }
    if (slot == nullptr) return;
    size_t len = strlen(value);
    if (len >= sizeof scan.out->doordir) {
      scan.result = -2;
      return;
    }
    std::memcpy(slot, value, len + 1);
  };
  if (!kit_scan_config(path, each, &scan)) return -1;
  return scan.result;
}
