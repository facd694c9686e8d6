// The scrambled line form of the screen archives and the help file: restore,
// scramble (with its refusal rules) and the white-space-skipping line reader.
#include "ui/archive_format.h"

#include <algorithm>
#include <utility>

// 0x74: a stored byte is text + 0x74.  The only text bytes that would store as
// NUL, LF, CR or Ctrl-Z are 0x8C, 0x96, 0x99 and 0xA6 (i-circumflex,
// u-circumflex, O-umlaut, feminine ordinal), which art hardly uses.  The text
// bytes that would store as a leading blank, tab, VT or FF are 0xAC, 0x95,
// 0x97 and 0x98, equally rare; the first stored byte comes from the text's
// next-to-last byte, which for ANSI art lines is the CR of their line end.
// ESC, the whole block and box range 0xB0-0xDF, 0xFE, the card suits and every
// letter, digit and punctuation mark store safely.
const unsigned char ARCHIVE_SCRAMBLE_OFFSET = 0x74;

namespace {

// Exchanges bytes 0/1 and 2/3 where both bytes of a pair exist.
void swap_pairs(std::string& s) {
  if (s.size() >= 2) std::swap(s[0], s[1]);
  if (s.size() >= 4) std::swap(s[2], s[3]);
}

bool is_reader_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_forbidden_stored(unsigned char c) {
  return c == 0x00 || c == '\n' || c == '\r' || c == 0x1A;
}

constexpr int CTRL_Z = 0x1A;

}  // namespace

void archive_restore(std::string& line) {
  for (char& c : line) {
    c = static_cast<char>(static_cast<unsigned char>(c) - ARCHIVE_SCRAMBLE_OFFSET);
  }
  swap_pairs(line);
  std::reverse(line.begin(), line.end());
  if (!line.empty() && line.back() == ' ') line.pop_back();
}

bool archive_scramble(const std::string& text, std::string& stored, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (text.find('\0') != std::string::npos) return refuse("the text holds a NUL byte");

  std::string s = text;
  if (s.empty() || s.back() == ' ') s.push_back(' ');
  std::reverse(s.begin(), s.end());
  swap_pairs(s);
  for (char& c : s) {
    c = static_cast<char>(static_cast<unsigned char>(c) + ARCHIVE_SCRAMBLE_OFFSET);
  }

  if (s.size() > ARCHIVE_MAX_LINE) return refuse("the line is too long to store");
  for (unsigned char c : s) {
    if (is_forbidden_stored(c)) {
      return refuse("the line holds a byte (0x8C, 0x96, 0x99 or 0xA6) that cannot be stored");
    }
  }
  if (is_reader_space(static_cast<unsigned char>(s[0]))) {
    return refuse("the stored line would begin with white space (the line's next-to-last "
                  "byte is 0x95, 0x97, 0x98 or 0xAC)");
  }
  if (archive_is_mark(s)) return refuse("the stored line would begin with the section mark");

  std::string check = s;
  archive_restore(check);
  if (check != text) return refuse("the line would not restore exactly");
  stored = std::move(s);
  return true;
}

namespace {

bool (*stop_reading)() = nullptr;

bool end_for_good(FILE* f) {
  std::fseek(f, 0, SEEK_END);  // every later read ends here too
  return false;
}

}  // namespace

void archive_set_stop(bool (*stop)()) { stop_reading = stop; }

bool archive_read_line(FILE* f, std::string& line) {
  line.clear();
  if ((stop_reading != nullptr && stop_reading()) || ftello(f) >= ARCHIVE_MAX_BYTES)
    return end_for_good(f);
  long budget = ARCHIVE_LINE_BUDGET;
  int c;
  while ((c = getc_unlocked(f)) != EOF) {
    if (--budget < 0) return end_for_good(f);
    if (c == '\n') break;
    if (c == CTRL_Z) {
      ungetc(c, f);  // every later read ends here too
      break;
    }
    if (line.size() < ARCHIVE_MAX_LINE + 1) line.push_back(static_cast<char>(c));
  }
  if (c == '\n') {
    int next;
    while ((next = getc_unlocked(f)) != EOF && is_reader_space(static_cast<unsigned char>(next))) {
      if (--budget < 0) {  // the line stands; nothing after such a run is read
        end_for_good(f);
        next = EOF;
        break;
      }
    }
    if (next != EOF) ungetc(next, f);
  }
  if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
  if (line.size() > ARCHIVE_MAX_LINE) line.resize(ARCHIVE_MAX_LINE);
  if (line.empty()) return end_for_good(f);  // an empty line ends the reading for good
  return true;
}

bool archive_next_mark(FILE* f, std::string& name) {
  while (archive_read_line(f, name)) {
    if (!archive_is_mark(name)) continue;
    name.erase(0, 2);
    archive_restore(name);
    return true;
  }
  return false;
}
