// SendTelegram, GetChatLines and CheckInput: a caller's message to another
// node, typed in a window or on a plain terminal, addressed by number or name.
#include "world/telegram.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/player_io.h"
#include "host/roster.h"
#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"
#include "ui/menus.h"
#include "world/action_queue.h"
#include "world/presence.h"
#include "world/text_format.h"

namespace {

// Width of one typed chat line, both as the window's edit field and as the plain prompt's limit;
// SignedLine then puts the name and colour codes in front, and FillFormat cuts anything past the
// 120-byte record.
constexpr int kChatWidth = 53;

// Any one of ANSI, AVATAR or RIP sends GetChatLines to the windowed editor; otherwise the lines
// are typed at a plain prompt.
bool Graphics() { return od_control.user_ansi || od_control.user_avatar || od_control.user_rip; }

void InvalidNode(const char* text) {
  od_printf("`Bright Red`%s is an Invalid Node Number!  `dark green`List on-line players for valid "
            "nodes.\n\r",
            text);
}

void InvalidName(const char* text) {
  od_printf("`Bright Red`%s is an Invalid Name!  `dark green`List on-line players for valid "
            "nodes.\n\r",
            text);
}

// The partial-match question; true unless the caller says N.
bool DoYouMean(const char* name, bool handle_form) {
  // Both forms print the same words and differ only in whether the colour switch falls before or
  // after the space that follows the name.
  if (handle_form)
    od_printf("`Dark green`Do you mean `bright green`%s `dark green`(`bright green`Y`dark green`/"
              "`bright green`n`dark green`) ?\n\r",
              name);
  else
    od_printf("`Dark green`Do you mean `bright green`%s`dark green` (`bright green`Y`dark green`/"
              "`bright green`n`dark green`) ?\n\r",
              name);
  // Enter and Y both accept, so only an explicit N declines the offered name.
  return od_get_answer("YN\r") != 'N';
}

// Exact match takes; a partial one asks.
bool Matches(const char* name, const char* text, bool handle_form) {
  // A case-blind exact match never asks; otherwise the question comes only when g_strstr reports a
  // partial match.
  if (strcasecmp(name, text) == 0) return true;
  return g_strstr(name, text) && DoYouMean(name, handle_form);
}

// A record with an account above 0 whose name is the single letter X, in either case, counts as
// deleted.
bool IsDeleted(const PlayerRecord& r) {
  return r.account > 0 && (r.name[0] == 'X' || r.name[0] == 'x') && r.name[1] == '\0';
}

// Searches the roster (players and non-player characters) in order.
int16_t SearchRoster(const char* text, bool npcs_only) {
  GetPlayersList(1);
  for (RosterNode* e = list; e != nullptr; e = e->next) {
    if (npcs_only && !e->is_npc) continue;
    if (!Matches(e->name, text, false)) continue;
    // The first accepted entry ends the search. A failed read returns -1 without a message, while
    // declining a partial match goes on to the next entry.
    if (GetPlayerInfo(opponent, e->account, e->is_npc ? 1 : 0) != 0) return -1;
    return 0;
  }
  InvalidName(text);
  return -1;
}

// A line for the chat records: the caller's typed text after his name (line
// 1) or indented under it (lines 2 and 3).
void SignedLine(char* out, int index, const char* name, const char* typed) {
  if (index == 0) {
    FillFormat(out, 120, "`Bright Green`%s`Dark Green` : %s\n\r", {name, typed});
    return;
  }
  char indent[40];
  size_t n = std::strlen(name) + 3;
  if (n > sizeof indent - 1) n = sizeof indent - 1;
  std::memset(indent, ' ', n);
  indent[n] = '\0';
  FillFormat(out, 120, "%s%s`Dark Green`\n\r", {indent, typed});
}

}  // namespace

// "12" gives 12 and true. "012" prints back as "12" and "12abc" as "12", so both are read as
// names. "0" is refused because n is 0, and "-3" passes here but the callers' range checks then
// refuse it.
bool TypedNumber(const char* text, long* number) {
  long n = std::strtol(text, nullptr, 10);
  char printed[24];
  std::snprintf(printed, sizeof printed, "%ld", n);
  if (number != nullptr) *number = n;
  return n != 0 && strcasecmp(printed, text) == 0;
}

int16_t CheckInput(const char* text, int16_t on_line, int16_t in_chat) {
  long number = 0;
  if (TypedNumber(text, &number)) {
    if (on_line) {
      PresenceEntry entry;
      char handle[21];
      // A node number must lie in 1..9999 and have a presence entry; inside the chat the node must
      // also have a handle.
      if (number < 1 || number > 9999 || !ReadPresence(static_cast<int>(number), &entry) ||
          (in_chat && !ReadChatHandle(static_cast<int>(number), handle))) {
        InvalidNode(text);
        return -1;
      }
      if (GetPlayerInfo(opponent, entry.account, kPlayerFile) != 0) {
        InvalidNode(text);
        return -1;
      }
      // In the chat the opponent carries his handle, so later lines show the name the others see
      // there.
      if (in_chat) std::memcpy(opponent.name, handle, sizeof handle);
      opponent_node = static_cast<int16_t>(number);
      return 0;
    }
    // Player numbers count from 1; deleted records are nobody's.
    PlayerRecord found = opponent;
    // The record is read into a copy, so a refused number leaves opponent untouched. Number 1
    // reads record 0, and anything above INT16_MAX is refused before the cast.
    if (number < 1 || number > INT16_MAX ||
        GetPlayerInfo(found, static_cast<int16_t>(number - 1), kPlayerFile) != 0 || IsDeleted(found)) {
      InvalidNode(text);
      return -1;
    }
    opponent = found;
    return 0;
  }

  if (on_line && !in_chat) {
    // Nodes are tried from 1 upward; the first exact match, or the first accepted partial one,
    // wins.
    for (int n = 1; n <= settings.nodes; ++n) {
      PresenceEntry entry;
      if (!ReadPresence(n, &entry) || !Matches(entry.name, text, false)) continue;
      if (GetPlayerInfo(opponent, entry.account, kPlayerFile) != 0) return -1;
      opponent_node = static_cast<int16_t>(n);
      return 0;
    }
    InvalidName(text);
    return -1;
  }
  if (on_line && in_chat) {
    for (int n = 1; n <= settings.nodes; ++n) {
      char handle[21];
      PresenceEntry entry;
      if (!ReadChatHandle(n, handle) || !Matches(handle, text, true)) continue;
      // A matching handle whose presence cannot be read is skipped. When no on-line handle
      // matches, only non-player characters remain to answer.
      if (!ReadPresence(n, &entry)) continue;
      if (GetPlayerInfo(opponent, entry.account, kPlayerFile) != 0) return -1;
      std::memcpy(opponent.name, handle, sizeof handle);
      opponent_node = static_cast<int16_t>(n);
      return 0;
    }
    return SearchRoster(text, true);
  }
  return SearchRoster(text, false);
}

void GetChatLines(char* line1, char* line2, char* line3, char first_char, const char* name,
                  const char* title) {
  char* lines[3] = {line1, line2, line3};
  // All three buffers are zeroed first, so lines that are never entered stay empty strings.
  for (char* line : lines) std::memset(line, 0, 120);
  if (Graphics()) {
    void* window = od_window_create(11, 19, 69, 23, title, D_GREEN, L_GREEN, D_GREEN, 0);
    char format[kChatWidth + 1];
    std::memset(format, '*', kChatWidth);
    format[kChatWidth] = '\0';
    for (int i = 0; i < 3; ++i) {
      char typed[kChatWidth + 1] = {};
      if (i == 0 && first_char != 0) typed[0] = first_char;
      int result = od_edit_str(typed, format, 20 + i, 12, D_CYAN, 0x21, static_cast<char>(177),
                               EDIT_FLAG_EDIT_STRING | EDIT_FLAG_ALLOW_CANCEL | EDIT_FLAG_AUTO_ENTER);
      // The editor pads the field with blanks: what was typed ends before them.
      size_t len = std::strlen(typed);
      while (len > 0 && typed[len - 1] == ' ') typed[--len] = '\0';
      // Cancel or an empty field ends the entry; the lines after it stay empty.
      if (result != EDIT_RETURN_ACCEPT || typed[0] == '\0') break;
      SignedLine(lines[i], i, name, typed);
    }
    // The lines are still read when the window could not be made; only its removal is skipped.
    if (window != nullptr) od_window_remove(window);
    return;
  }
  od_printf("`Bright Green`You may enter three lines of chat at a time.\n\rSimply press enter if you "
            "don't want to enter a line.\n\r");
  for (int i = 0; i < 3; ++i) {
    char typed[kChatWidth + 1] = {};
    od_printf(" %d - ", i + 1);
    // At most kChatWidth characters are taken, in the range 32 to 127.
    od_input_str(typed, kChatWidth, 32, 127);
    if (typed[0] == '\0') break;
    // Signed as in the window: nobody sends a telegram in another's name.
    SignedLine(lines[i], i, name, typed);
  }
}

void SendTelegram() {
  bool listed = false;
  for (;;) {
    char answer[22] = {};
    PromptString("`Dark Green`Send a Telegram to which node (`bright green`#`dark green`), "
                 "(`bright green`L`dark green`)ist or (`bright green`Q`dark green`)uit?",
                 answer, 21, 32, 127, 0);
    if (strcasecmp(answer, "LIST") == 0 || strcasecmp(answer, "L") == 0) {
      ListOnLine();
      listed = true;
      continue;
    }
    if (answer[0] == '\0' || strcasecmp(answer, "QUIT") == 0 || strcasecmp(answer, "Q") == 0) break;
    // A failed lookup waits for one key so its message stays readable, then prompts again.
    if (CheckInput(answer, 1, 0) != 0) {
      od_printf("\n\r");
      od_get_key(true);
      od_printf("\n\r");
      continue;
    }
    long number = 0;
    // A typed number is the node itself; for a name, CheckInput has left that caller's node in
    // opponent_node.
    const int target = TypedNumber(answer, &number) ? static_cast<int>(number) : opponent_node;
    char title[60];
    std::snprintf(title, sizeof title, "Telegram to Node %d. Blank line to quit.", target);
    char l1[120], l2[120], l3[120];
    GetChatLines(l1, l2, l3, 0, player.name, title);
    IGMSend send;
    send.line1 = l1;
    send.line2 = l2;
    send.line3 = l3;
    send.route = ActionRoute::Node;
    send.target = static_cast<int16_t>(target);
    IGMAction(send);
    break;
  }
  // The screen is restored only when ListOnLine ran, since ListOnLine is what stored it in
  // `screen`.
  if (listed) od_restore_screen(screen);
}
