// The games' windows, questions, notices, press-any-key line and digit input,
// on the door kit.
#include "games/game_io.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "kit/od.h"
#include "ui/menus.h"
#include "ui/screens.h"

// Both ANSI and RIP callers count as graphics.
bool GameGraphics() { return od_control.user_ansi || od_control.user_rip; }

void* GameWindow(int top, int bottom, const char* title) {
  void* window = od_window_create(5, top, 75, bottom, title, 9, 11, 0, 0);
  // The attribute is set after the window opens, so text printed into it uses that colour.
  od_set_attrib(3);
  return window;
}

void KeyLine(int row) {
  od_set_cursor(row, 26);
  od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  // Blocks until a key is pressed.
  od_get_key(true);
}

int64_t ReadDigits(int max_digits) {
  // Eighteen digits keep every value below 10^18, inside int64_t; line[20] holds them plus the
  // terminator.
  assert(max_digits > 0 && max_digits <= 18);
  char line[20] = {};
  // Only digits are accepted, so the result is never negative; an empty line reads as 0.
  od_input_str(line, max_digits, '0', '9');
  return std::strtoll(line, nullptr, 10);
}

char ZeroBetChoice(const char* title, const char* refused) {
  void* window = nullptr;
  if (GameGraphics()) {
    // The window gains a row when the refusal line is shown.
    window = GameWindow(20, refused != nullptr ? 23 : 22, title);
    od_set_cursor(21, 7);
    if (refused != nullptr) {
      od_printf("You may not %shave a bet of `bright cyan`0`cyan` gold.", refused);
      od_set_cursor(22, 7);
    }
  } else if (refused != nullptr) {
    od_printf("You may not %shave a bet of `bright cyan`0`cyan` gold.\n\r", refused);
  }
  od_printf("`bright cyan`B`cyan`)et again or `bright cyan`L`cyan`)eave the game? `bright cyan`");
  // The key is upper-cased so callers can compare with 'B' and 'L'.
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(od_get_key(true))));
  // A window exists only with graphics; plain mode ends the line instead.
  if (window != nullptr) {
    od_window_remove(window);
  } else {
    od_printf("\n\r");
  }
  return key;
}

BetQuestionText BetQuestion(int32_t gold) {
  BetQuestionText q;
  // The styled question ends on a bright cyan code so the typed amount shows in that colour; the
  // plain one does not.
  std::snprintf(q.styled, sizeof q.styled,
                "How much of your `bright cyan`%ld`cyan` gold do you wish to bet? `bright cyan`",
                static_cast<long>(gold));
  std::snprintf(q.plain, sizeof q.plain,
                "How much of your `bright cyan`%ld`cyan` gold do you wish to bet?", static_cast<long>(gold));
  return q;
}

void BetOverLimitNotice(int32_t limit) {
  char line[96];
  std::snprintf(line, sizeof line,
                "`cyan`The maximum bet is `bright cyan`%ld`cyan` gold.  Please bet again.",
                static_cast<long>(limit));
  GameNotice("Please bet again.", line, nullptr);
}

void BetNotCoveredNotice() {
  GameNotice("What did you bet?", "You don't have enough gold to cover that bet.",
             "Please bet within your limits.");
}

namespace {

// Opens the question's window, or prints its plain lines; the window or null.
void* PutQuestion(const GameQuestion& q) {
  // The window runs from row 20 to q.bottom, with the first line on row 21 and the second on row
  // 22.
  if (GameGraphics()) {
    void* window = GameWindow(20, q.bottom, q.title);
    od_set_cursor(21, 7);
    od_print_text(q.first);
    if (q.second != nullptr) {
      od_set_cursor(22, 7);
      od_print_text(q.second);
    }
    return window;
  }
  if (q.plain_clear) g_clr_scr();
  // Plain mode prefers the plain_ text when given and falls back to the styled lines.
  od_print_text(q.plain_first != nullptr ? q.plain_first : q.first);
  if (q.second != nullptr) {
    od_printf("\n\r");
    od_print_text(q.plain_second != nullptr ? q.plain_second : q.second);
  }
  if (q.plain_line_end) od_printf("\n\r");
  return nullptr;
}

void TakeQuestionDown(const GameQuestion& q, void* window) {
  if (window != nullptr) {
    od_window_remove(window);
  } else if (q.line_after) {
    od_printf("\n\r");
  }
}

}  // namespace

char AskGame(const GameQuestion& q) {
  // Digit input goes through AskGameAmount, which reads a number rather than one key.
  assert(q.keys != GameKeys::kDigits && "amounts are asked with AskGameAmount");
  void* window = PutQuestion(q);
  // With kAnswer only the keys in q.answers are accepted; otherwise GetMenu reads the key.
  const char key = q.keys == GameKeys::kAnswer ? od_get_answer(q.answers) : GetMenu();
  TakeQuestionDown(q, window);
  return key;
}

int64_t AskGameAmount(const GameQuestion& q) {
  void* window = PutQuestion(q);
  // q.max_digits must be 1 to 18, as ReadDigits asserts.
  const int64_t amount = ReadDigits(q.max_digits);
  TakeQuestionDown(q, window);
  return amount;
}

void GameNotice(const char* title, const char* first, const char* second, bool plain_clear,
                const char* plain_first) {
  if (GameGraphics()) {
    // A second line adds a row, and the key prompt sits on the window's bottom row.
    const int bottom = second != nullptr ? 23 : 22;
    void* window = GameWindow(20, bottom, title);
    od_set_cursor(21, 7);
    od_print_text(first);
    if (second != nullptr) {
      od_set_cursor(22, 7);
      od_print_text(second);
    }
    KeyLine(bottom);
    od_window_remove(window);
    return;
  }
  if (plain_clear) g_clr_scr();
  od_print_text(plain_first != nullptr ? plain_first : first);
  od_printf("\n\r");
  if (second != nullptr) {
    od_print_text(second);
    od_printf("\n\r");
  }
  // Plain mode waits through Pause instead of KeyLine.
  Pause();
}
