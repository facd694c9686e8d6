// Source splitting and joining for the archive tool: screen files to archive
// lines per form, and the readable help source to keyword/answer entries.
#include "art_lines.h"

namespace {

constexpr char CTRL_Z = 0x1A;

// Everything from the first Ctrl-Z onward is cut off, so "AB\x1AXY" gives "AB"; bytes with no
// Ctrl-Z are returned whole.
std::string up_to_eof_mark(const std::string& bytes) {
  size_t end = bytes.find(CTRL_Z);
  return end == std::string::npos ? bytes : bytes.substr(0, end);
}

// Lines without their line ends (LF or CR LF).
std::vector<SourceLine> text_lines(const std::string& bytes) {
  std::vector<SourceLine> lines;
  size_t start = 0;
  int number = 1;
  while (start < bytes.size()) {
    // Lines are numbered from 1. A CR is removed only when it comes before an LF. Input ending in
    // "\n" yields no empty last line, and empty input yields no lines.
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    std::string text = bytes.substr(start, end - start);
    if (lf != std::string::npos && !text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({number++, text});
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace

const char* form_extension(ScreenForm form) {
  switch (form) {
    case ScreenForm::Rip: return "RIP";
    case ScreenForm::Ansi: return "ANS";
    case ScreenForm::Plain: return "ASC";
  }
  // This is reached only for a value outside the three enumerators.
  return "";
}

std::vector<SourceLine> split_screen(const std::string& bytes, ScreenForm form) {
  std::string art = up_to_eof_mark(bytes);
  std::vector<SourceLine> lines = text_lines(art);
  if (form != ScreenForm::Plain) {
    // If the file does not end in LF, its last line gets no added line end: ANSI "A\nB" splits
    // into "A\r\n" and "B".
    bool ends_open = !art.empty() && art.back() != '\n';
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 < lines.size() || !ends_open) lines[i].text += "\r\n";
    }
  }
  return lines;
}

std::string join_screen(const std::vector<std::string>& lines, ScreenForm form) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    // ANSI and RIP lines already carry their line ends from split_screen, so only plain lines get
    // CR LF here.
    if (form == ScreenForm::Plain) out += "\r\n";
  }
  return out;
}

bool parse_help(const std::string& bytes, std::vector<HelpEntry>& entries, std::string& error) {
  entries.clear();
  bool in_answer = false;
  // Blank lines are only counted here and written out when more answer text follows. Blanks before
  // an answer's first line are never counted, and blanks after its last line are never written.
  size_t pending_blanks = 0;  // empty lines seen inside the current answer
  for (const SourceLine& line : text_lines(bytes)) {
    const std::string& t = line.text;
    if (!t.empty() && t[0] == '#') continue;
    if (!t.empty() && t[0] == '@') {
      std::string keyword = t.substr(1);
      // At most one space after the @ is removed, so "@  X" keeps " X" as its keyword.
      if (!keyword.empty() && keyword[0] == ' ') keyword.erase(0, 1);
      if (keyword.empty()) {
        error = std::to_string(line.number) + ": empty keyword";
        return false;
      }
      // A keyword opens a new entry only at the start or after answer text, so consecutive
      // keywords share one entry.
      if (entries.empty() || in_answer) entries.emplace_back();
      entries.back().keywords.push_back({line.number, keyword});
      in_answer = false;
      pending_blanks = 0;
      continue;
    }
    if (t.empty()) {
      if (in_answer) ++pending_blanks;
      continue;
    }
    if (entries.empty()) {
      error = std::to_string(line.number) + ": answer text before the first keyword";
      return false;
    }
    HelpEntry& entry = entries.back();
    for (; pending_blanks > 0; --pending_blanks) entry.answer.push_back({line.number, ""});
    // A leading backslash is removed, so a lone "\" becomes a kept empty answer line.
    entry.answer.push_back({line.number, t[0] == '\\' ? t.substr(1) : t});
    in_answer = true;
  }
  for (const HelpEntry& entry : entries) {
    // The error cites the entry's last keyword line.
    if (entry.answer.empty()) {
      error = std::to_string(entry.keywords.back().number) +
              ": keyword without an answer";
      return false;
    }
  }
  return true;
}

std::string format_help(const std::vector<HelpEntry>& entries) {
  std::string out;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (e > 0) out += "\n";
    for (const SourceLine& k : entries[e].keywords) out += "@ " + k.text + "\n";
    const std::vector<SourceLine>& answer = entries[e].answer;
    for (size_t i = 0; i < answer.size(); ++i) {
      const std::string& t = answer[i].text;
      // An empty line at either end of an answer would read as spacing
      // between entries: it is written as "\" to be kept.
      bool edge = i == 0 || i + 1 == answer.size();
      if (t.empty()) {
        out += edge ? "\\\n" : "\n";
      } else if (t[0] == '@' || t[0] == '#' || t[0] == '\\') {
        out += "\\" + t + "\n";
      } else {
        out += t + "\n";
      }
    }
  }
  return out;
}
