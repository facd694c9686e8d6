// Configuration file reading: one keyword and its value per line; the kit's
// own keywords are applied and every line goes to the module's callback.
#include "kit/config.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/od.h"
#include "kit/regular_file.h"

namespace {

constexpr size_t kLineSize = 512;  // longer lines are cut at this length
// A configuration file is a few dozen lines; past this much the rest is not
// read (a runaway or endless file must not stall the start).
constexpr long kMaxConfigBytes = 256 * 1024;

template <size_t N>
void set_text(char (&field)[N], const char* value) {
  snprintf(field, N, "%s", value);
}

// Values the kit refused while reading, told to the log once it is open.
constexpr int kMaxWarnings = 8;
char g_warnings[kMaxWarnings][200];
int g_warning_count = 0;

void warn_value(const char* keyword, const char* value, const char* kept,
                const char* where = "the configuration file") {
  if (g_warning_count == kMaxWarnings) return;
  snprintf(g_warnings[g_warning_count++], sizeof g_warnings[0],
           "WARNING: %s %.60s in %s is not understood; %s", keyword, value, where, kept);
}

// CP437, UTF8 (or UTF-8) or AUTO, in any case; false for anything else.
bool parse_charset(const char* value, OdCharset* charset) {
  if (strcasecmp(value, "CP437") == 0)
    *charset = OdCharset::Cp437;
  else if (strcasecmp(value, "UTF8") == 0 || strcasecmp(value, "UTF-8") == 0)
    *charset = OdCharset::Utf8;
  else if (strcasecmp(value, "AUTO") == 0)
    *charset = OdCharset::Auto;
  else
    return false;
  return true;
}

// A whole number of seconds: digits only.
bool read_seconds(const char* value, long* seconds) {
  if (*value == '\0' || strlen(value) > 9) return false;
  for (const char* p = value; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  *seconds = atol(value);
  return true;
}

void apply_kit_keyword(const char* keyword, const char* value) {
  if (strcasecmp(keyword, "SysopName") == 0) {
    set_text(od_control.sysop_name, value);
  } else if (strcasecmp(keyword, "SystemName") == 0) {
    set_text(od_control.system_name, value);
  } else if (strcasecmp(keyword, "BBSDir") == 0) {
    set_text(od_control.bbs_dir, value);
  } else if (strcasecmp(keyword, "DisableLogging") == 0) {
    od_control.od_disable_logging = true;
  } else if (strcasecmp(keyword, "Charset") == 0) {
    if (!parse_charset(value, &od_control.od_charset))
      warn_value("Charset", value, "CP437, UTF8 or AUTO; the setting is kept");
  } else if (strcasecmp(keyword, "InactivityTimeout") == 0) {
    // A value that isn't a number never turns the time-out off.
    long seconds = 0;
    if (!read_seconds(value, &seconds)) {
      warn_value("InactivityTimeout", value, "seconds, 0 for none; the time-out is kept");
      return;
    }
    if (seconds > 86400) seconds = 86400;
    od_control.od_inactivity = static_cast<int>(seconds);
  }
}

// Splits one line (already without its line end) into its upper-cased
// keyword and value and hands them to `each`; blank and ';' lines are skipped.
void split_line(char* line, ConfigLineFn each, void* context) {
  size_t end = strlen(line);
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r'))
    line[--end] = '\0';
  char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0' || *p == ';') return;
  char* keyword = p;
  while (*p && *p != ' ' && *p != '\t') ++p;
  char* value = p;
  if (*p) {
    *p = '\0';
    value = p + 1;
    while (*value == ' ' || *value == '\t') ++value;
  }
  for (char* k = keyword; *k; ++k) *k = static_cast<char>(toupper(static_cast<unsigned char>(*k)));
  each(keyword, value, context);
}

}  // namespace

void kit_config_warning(const char* keyword, const char* value, const char* kept) {
  warn_value(keyword, value, kept);
}

bool kit_scan_config(const char* path, ConfigLineFn each, void* context) {
  FILE* f = kit_open_regular(path);
  if (f == nullptr) return false;
  char line[kLineSize + 1];
  size_t len = 0;
  int c;
  long taken = 0;
  while ((c = getc(f)) != EOF && c != 0x1A) {
    if (++taken > kMaxConfigBytes) {
      if (g_warning_count < kMaxWarnings)
        snprintf(g_warnings[g_warning_count++], sizeof g_warnings[0],
                 "WARNING: %.100s is larger than %ld bytes; the rest was not read", path,
                 kMaxConfigBytes);
      len = 0;  // a line cut by the limit is not applied
      break;
    }
    if (c == '\n') {
      line[len] = '\0';
      split_line(line, each, context);
      len = 0;
    } else if (len < kLineSize) {
      line[len++] = static_cast<char>(c == '\0' ? ' ' : c);
    }
  }
  if (len > 0) {
    line[len] = '\0';
    split_line(line, each, context);
  }
  fclose(f);
  return true;
}

void kit_log_config_warnings() {
  for (int i = 0; i < g_warning_count; ++i) od_log_write(g_warnings[i]);
  g_warning_count = 0;
}

bool kit_read_config(const char* path) {
  const bool read = kit_scan_config(
      path,
      [](char* keyword, char* value, void*) {
        apply_kit_keyword(keyword, value);
        if (od_control.od_config_function != nullptr) od_control.od_config_function(keyword, value);
      },
      nullptr);
  // The board's choice for this one caller (its telnet server asked his
  // terminal) outranks the file's Charset.
  if (const char* charset = getenv("VORNAS_CHARSET"); charset != nullptr && *charset != '\0') {
    if (!parse_charset(charset, &od_control.od_charset))
      warn_value("VORNAS_CHARSET", charset, "CP437, UTF8 or AUTO; Charset is kept",
                 "the environment");
  }
  return read;
}
