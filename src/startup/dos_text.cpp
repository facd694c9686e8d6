// Splitting DOS text files into lines: the one reader of the link, node and
// configuration files' line structure.
#include "startup/dos_text.h"

#include <strings.h>

std::vector<std::string_view> DosTextLines(std::string_view text, size_t max) {
  size_t eof = text.find('\x1a');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  while (lines.size() < max && !text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
