// Madame Vorna's keyword help: the foul-language check, the keyword scan of
// the help file and the printing of the answer, and the one-line restore.
#include <algorithm>
#include <cstring>
#include <string>

#include "kit/od.h"
#include "host/state.h"
#include "ui/archive_format.h"
#include "ui/archive_open.h"
#include "ui/menus.h"
#include "ui/screens.h"

namespace {

const char* const FOUL_WORDS[] = {"SHIT", "FUCK", "DAMN", "DICK", "ASS", "PUSSY"};

// Raises a-z in place; other bytes (CP437 letters included) stay as they are.
void upper_ascii(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// A listed word counts only as a word of its own, so that the game's own
// words (assassins, massage, pass, class) never end a visit.
bool HoldsFoulWord(const char* question) {
  std::string text(question);
  upper_ascii(text.data());
  for (const char* word : FOUL_WORDS) {
    const size_t len = std::strlen(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool starts = at == 0 || !is_letter(text[at - 1]);
      const bool ends = at + len == text.size() || !is_letter(text[at + len]);
      if (starts && ends) return true;
    }
  }
  return false;
}

void HelpDecrypt(char* line) {
  std::string text(line);
  archive_restore(text);
  std::memcpy(line, text.data(), text.size());  // never longer than the stored line
  line[text.size()] = '\0';
}

int SendHelp(char* question, const char* file) {
  upper_ascii(question);
  if (HoldsFoulWord(question)) {
    od_printf("\n\rOH MY!  What foul language, I won't talk to you anymore!\n\r");
    od_printf("Get out of my face!  Go!  Leave me alone!\n\r\n\r");
    Pause();
    od_exit_reason("foul language at madame Vorna's questions");
    od_exit(0, false);
  }

  std::string path = std::string(doorpath) + file;
  SharedFile help = open_archive(path.c_str());
  if (!help) return 0;
  FILE* f = help.get();

  std::string line;
  bool matched = false;
  while (!matched && archive_next_mark(f, line)) {
    // The keyword is searched as a plain string: a NUL inside would cut it.
    if (line.empty() || line.find('\0') != std::string::npos) continue;
    upper_ascii(line.data());
    matched = std::strstr(question, line.c_str()) != nullptr;
  }
  if (!matched) return 0;

  bool answering = false;
  while (archive_read_line(f, line)) {
    if (archive_is_mark(line)) {
      if (answering) break;
      continue;  // a further keyword of the same answer
    }
    answering = true;
    archive_restore(line);
    line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    od_print_text(line.c_str());
    od_printf("\r\n");
  }
  return 1;
}
