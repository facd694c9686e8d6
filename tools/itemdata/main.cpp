// itemdata: compiles the readable item sources of data/items into the item
// files SPECIAL.DAT and TREASURE.DAT, refusing any text that would not fit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "items/item_record.h"

namespace {

// Widths the screens leave: the pack lists 20 characters of a name, and the
// view window and the prompt boxes print from column 7 to column 74.
constexpr size_t kNameWidth = 20;
constexpr size_t kTextWidth = 68;

int usage(FILE* out = stderr) {
  std::fprintf(out,
               "usage: itemdata build OUTDIR SPECIAL_SOURCE TREASURE_SOURCE\n"
               "Writes OUTDIR/SPECIAL.DAT (items -1, -2, ...) and OUTDIR/TREASURE.DAT\n"
               "(items 1, 2, ...) from the sources; see data/items/objects.txt.\n");
  return out == stdout ? 0 : 2;
}

// Visible width of a text: colour names in backquotes take no room.
size_t visible(const std::string& text) {
  size_t n = 0;
  bool in_colour = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A doubled backquote outside a colour name prints as one backquote and counts 1; any other
    // backquote toggles colour mode. For example, "a``b" measures 3 and "`red`ab" measures 2. An
    // unclosed backquote hides everything after it.
    if (text[i] == '`') {
      if (i + 1 < text.size() && text[i + 1] == '`' && !in_colour) {
        ++n;
        ++i;
        continue;
      }
      in_colour = !in_colour;
      continue;
    }
    if (!in_colour) ++n;
  }
  return n;
}

// Parse errors do not stop parsing. Each fail prints "file:line: why" and clears ok, so one run
// reports every bad line. Callers must check ok before using the result.
struct Parser {
  std::string file;
  int line = 0;
  bool ok = true;

  void fail(const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, why.c_str());
    ok = false;
  }

  // Parses base 10 with strtol and rejects an empty word, any trailing character, or a value
  // outside [lo, hi]. Because out is written even on failure, callers store it only when this
  // returns true.
  bool number(const std::string& word, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || out < lo || out > hi) {
      fail("not a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": " + word);
      return false;
    }
    return true;
  }

  // Width is checked on visible characters, but the buffer limit is checked on raw bytes plus the
  // NUL. On failure a truncated copy is still written, but ok is then false, so compile writes no
  // file.
  void text(char* field, size_t cap, const std::string& value, size_t width) {
    if (visible(value) > width || value.size() + 1 > cap)
      fail("text longer than " + std::to_string(width) + " characters: " + value);
    for (unsigned char c : value)
      if (c < 32) fail("control character in text");
    std::snprintf(field, cap, "%s", value.c_str());
  }

  // Maps each dice name to a TreasureRecord member pointer. The caller has already limited n to
  // -100..100, so the int16_t cast cannot overflow.
  bool dice(TreasureRecord& t, const std::string& name, long n) {
    const std::map<std::string, int16_t TreasureRecord::*> fields = {
        {"defense", &TreasureRecord::defense_dice}, {"strength", &TreasureRecord::strength_dice},
        {"hp", &TreasureRecord::hit_point_dice},    {"maxhp", &TreasureRecord::max_hit_point_dice},
        {"charm", &TreasureRecord::charm_dice},     {"gold", &TreasureRecord::gold_dice},
        {"gems", &TreasureRecord::gems_dice},       {"experience", &TreasureRecord::experience_dice}};
    auto it = fields.find(name);
    if (it == fields.end()) {
      fail("no such dice: " + name);
      return false;
    }
    t.*(it->second) = static_cast<int16_t>(n);
    return true;
  }

  // Items numbered sign, 2 x sign, ... in order.
  std::vector<TreasureRecord> parse(std::istream& in, int sign) {
    std::vector<TreasureRecord> items;
    TreasureRecord t{};
    bool open = false;
    int looks = 0;
    std::string raw;
    while (std::getline(in, raw)) {
      ++line;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      if (raw.empty() || raw[0] == '#') continue;
      // The key runs up to the first space and the value is everything after it. A bare key gets
      // an empty value, so a lone "item" fails its number check.
      const size_t space = raw.find(' ');
      const std::string key = raw.substr(0, space);
      const std::string value = space == std::string::npos ? "" : raw.substr(space + 1);
      std::istringstream words(value);
      long n = 0;
      if (key == "item") {
        if (open) fail("item without end");
        // Items are numbered sign, 2 × sign, and so on. For example, with sign -1 and two items
        // already closed, the next must be -3.
        const long expected = sign * static_cast<long>(items.size() + 1);
        if (number(value, -32768, 32767, n) && n != expected)
          fail("items must be numbered in order: expected " + std::to_string(expected));
        // The record is reset so fields of the previous item never carry over. An "item" line
        // inside an open item reports an error and drops the open one.
        t = TreasureRecord{};
        open = true;
        looks = 0;
      } else if (!open) {
        fail("field outside an item: " + key);
      } else if (key == "name") {
        text(t.name, sizeof t.name, value, kNameWidth);
      } else if (key == "picture") {
        if (number(value, 0, 9999, n)) t.picture = static_cast<int16_t>(n);
      } else if (key == "look") {
        // The limit of six look lines matches the size of desc_lines; looks is reset to 0 by each
        // "item".
        if (looks >= 6)
          fail("more than six look lines");
        else
          text(t.desc_lines[looks++], sizeof t.desc_lines[0], value, kTextWidth);
      } else if (key == "use") {
        text(t.use_message, sizeof t.use_message, value, kTextWidth);
      } else if (key == "used-up") {
        text(t.used_up_message, sizeof t.used_up_message, value, kTextWidth);
      } else if (key == "value") {
        // Both words are required: a missing one reads as empty and fails its number check. Gold
        // takes the full 32-bit range, while gems take 0..32767.
        std::string gold, gems;
        words >> gold >> gems;
        if (number(gold, INT32_MIN, INT32_MAX, n)) t.value_gold = static_cast<int32_t>(n);
        if (number(gems, 0, 32767, n)) t.value_gems = static_cast<int16_t>(n);
      } else if (key == "uses") {
        if (number(value, 0, 32767, n)) t.uses = static_cast<int16_t>(n);
      } else if (key == "dice") {
        std::string name, count;
        // Name/count pairs are read while both words are present, so one line can set several
        // dice, as in "dice gold 3 gems 1".
        while (words >> name >> count)
          if (number(count, -100, 100, n)) dice(t, name, n);
      } else if (key == "end") {
        if (t.name[0] == '\0') fail("item without a name");
        items.push_back(t);
        open = false;
      } else {
        fail("unknown field: " + key);
      }
    }
    if (open) fail("last item without end");
    if (items.empty()) fail("no items");
    return items;
  }
};

bool compile(const std::string& source, int sign, const std::string& out_path) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "itemdata: cannot read %s\n", source.c_str());
    return false;
  }
  Parser p{source};
  const std::vector<TreasureRecord> items = p.parse(in, sign);
  if (!p.ok) return false;
  std::string bytes;
  // The file starts with the item count as a 16-bit little-endian number, followed by fixed-size
  // encoded records. For example, 300 items gives the bytes 0x2C, 0x01.
  bytes += static_cast<char>(items.size() & 0xFF);
  bytes += static_cast<char>((items.size() >> 8) & 0xFF);
  for (const TreasureRecord& t : items) {
    uint8_t record[TREASURE_RECORD_SIZE];
    encode_treasure(t, record);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  // The output goes to a ".new" file that is renamed over the target, so an existing file is
  // replaced only after the whole write has succeeded.
  const std::string temp = out_path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "itemdata: cannot write %s\n", temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), out_path.c_str()) != 0) {
    std::fprintf(stderr, "itemdata: cannot write %s\n", out_path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return usage(stdout);
  if (argc != 5 || std::strcmp(argv[1], "build") != 0) return usage();
  const std::string dir = argv[2];
  // Both sources are compiled even when the first fails, so errors in each are reported. The exit
  // code is 1 if either compile fails.
  const bool special = compile(argv[3], -1, dir + "/SPECIAL.DAT");
  const bool treasure = compile(argv[4], 1, dir + "/TREASURE.DAT");
  return special && treasure ? 0 : 1;
}
