// What the games of chance share on screen: the graphics test, their pop-up
// windows with the press-any-key line, the one way they ask a question or give
// a notice (a window with graphics, plain lines without), the digit line
// they read amounts from, and the words of a bet asked for and refused.
#pragma once

#include <cstdint>

// True when the caller has ANSI or RIP graphics.
bool GameGraphics();

// Opens a window from column 5 to 75 between `top` and `bottom` with the
// games' colours (border 9, title 11, inside 0) and sets the text attribute 3.
void* GameWindow(int top, int bottom, const char* title);

// "< Press any key to continue >" at column 26 of `row`, then one key.
void KeyLine(int row);

// Reads a line of at most `max_digits` digits and returns its value; an empty
// line is 0.  The value is exact (up to 18 digits), so a caller can tell a
// number that does not fit 32 bits.
int64_t ReadDigits(int max_digits);

// The answer to a bet of 0: in a window titled `title` (or as plain lines),
// "You may not <refused>have a bet of 0 gold." and "B)et again or L)eave the
// game?"; returns the key typed (read straight from the kit), in upper case.
// `refused` is our own words ("" or "fold on a hand or "), shown as they
// are; null leaves the first line out (the window then ends at row 22).
// Without graphics the line is ended after the key.
char ZeroBetChoice(const char* title, const char* refused);

// "How much of your <gold> gold do you wish to bet?" for a caller with
// `gold`: `styled` leaves what is typed in bright cyan, `plain` is the
// wording of the plain lines.
struct BetQuestionText {
  char styled[120];
  char plain[120];
};
BetQuestionText BetQuestion(int32_t gold);

// The notices refusing a bet above the game's `limit`, and a bet the
// caller's gold cannot cover; both ask for another bet.
void BetOverLimitNotice(int32_t limit);
void BetNotCoveredNotice();

// How a question's answer is read.
enum class GameKeys {
  kMenu,    // the menu reader, which keeps the shared world alive meanwhile
  kAnswer,  // one of `answers`, straight from the kit
  kDigits,  // a line of digits (see ReadDigits)
};

// A question (or an amount asked for) in the games' way.  With graphics: a
// window titled `title` from row 20 to `bottom`, `first` and `second` at
// column 7 of rows 21 and 22, removed after the answer.  Without graphics:
// the screen cleared first when `plain_clear`; `first` (or `plain_first`)
// ended by "\n\r" when a second line follows, then `second` (or
// `plain_second`), then "\n\r" when `plain_line_end`; after the answer
// "\n\r" when `line_after`.  The texts are our own, with colour names, shown as they are.
struct GameQuestion {
  const char* title = "";
  int bottom = 22;
  const char* first = "";
  const char* second = nullptr;
  const char* plain_first = nullptr;
  const char* plain_second = nullptr;
  bool plain_clear = false;
  bool plain_line_end = false;
  bool line_after = true;
  GameKeys keys = GameKeys::kMenu;
  const char* answers = nullptr;  // kAnswer: the keys accepted
  int max_digits = 9;             // kDigits: the longest line
};

// Asks `q`; the key (the menu reader's upper case, or the accepted answer).
char AskGame(const GameQuestion& q);

// Asks `q` for an amount (`q.keys` is taken as kDigits); its value.
int64_t AskGameAmount(const GameQuestion& q);

// A notice the caller acknowledges.  With graphics: a window titled `title`
// from row 20 to 22 (23 with a `second` line), the lines at column 7 of rows
// 21 and 22 and the press-any-key line on the last row.  Without graphics:
// the screen cleared first when `plain_clear`, the lines (`plain_first` in
// place of `first` where the plain wording differs), each ended by "\n\r",
// and a pause.  The texts are our own, with colour names, shown as they are.
void GameNotice(const char* title, const char* first, const char* second = nullptr,
                bool plain_clear = false, const char* plain_first = nullptr);
