// Keno's screens and dialogues: the card, the stake, the picks, the draw and
// the pay-out, over the rules in keno_rules.
#include "games/keno.h"

#include <cctype>
#include <cstdio>

#include "games/game_io.h"
#include "games/keno_rules.h"
#include "host/player_io.h"
#include "kit/od.h"
#include "host/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/settlement.h"

namespace {

// The brackets of a pick on the card: CP437 0xAF and 0xAE, the ">>" and "<<" signs.
constexpr char kPickLeft = '\xAF', kPickRight = '\xAE';

void ShowCard() {
  g_clr_scr();
  if (GameGraphics()) {
    g_send_file("VORN0023");
    od_set_cursor(1, 1);
    return;
  }
  od_printf("Vorna's Boardinghouse Keno Card.  Play Often Win Big!: \n\r");
  for (int first = 1; first <= kKenoNumbers; first += 14) {
    for (int n = first; n < first + 14 && n <= kKenoNumbers; ++n) od_printf("%3d", n);
    od_printf("\n\r");
  }
}

}  // namespace

void Display_num(int16_t number, int mode) {
  if (!GameGraphics()) {
    if (mode == 1) od_printf("`bright white` %3d", number);
    if (mode == 0) od_printf("`bright cyan on blue` %3d", number);
    if (mode == -5) od_printf("`bright white on red` %2d", number);
    return;
  }
  // Each mark fills the number's whole 4-column cell, so the three read apart
  // at a glance on the grey card: a pick is bracketed in yellow on black, a
  // number drawn turns the cell blue, and a match keeps the pick's brackets on
  // red.  The card's legend shows the same three.
  int row, col;
  KenoCell(number, &row, &col);
  od_set_cursor(row, col);
  if (mode == 1) {
    od_printf("`bright yellow on black`%c%2d%c", kPickLeft, number, kPickRight);
  } else if (mode == 0) {
    od_printf("`bright cyan on blue` %2d ", number);
  } else if (mode == -5) {
    od_printf("`bright white on red`%c%2d%c", kPickLeft, number, kPickRight);
  }
}

void Keno_instruct() {
  GameQuestion offer;
  offer.title = "Instructions?";
  offer.first = "`cyan`Would you like instructions (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?";
  if (AskGame(offer) != 'Y') return;

  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  static const char* const kRules[] = {
      "The game is Keno, and the rules are simple.  Just pick eight lucky",
      "numbers  -  from 1 to 80.  The house picks 20.  You're a winner if",
      "three or more of your numbers match the house's numbers.  Here is",
      "the payoff on a bet of just ONE gold piece ..."};
  static const char* const kTable[] = {
      "3 matches   -      1 gold", "4 matches   -      3 gold", "5 matches   -      9 gold",
      "6 matches   -    100 gold", "7 matches   -   1480 gold", "8 matches   -  18000 gold"};
  static const char* const kLast = "The more times you play, the more chances you have to win!";
  if (GameGraphics()) {
    void* rules = GameWindow(7, 19, "Vorna's House Rules");
    for (int i = 0; i < 4; ++i) {
      od_set_cursor(8 + i, 7);
      od_printf("%s", kRules[i]);
    }
    for (int i = 0; i < 6; ++i) {
      od_set_cursor(12 + i, 30);
      od_printf("%s", kTable[i]);
    }
    od_set_cursor(18, 7);
    od_printf("%s", kLast);
    KeyLine(19);
    od_window_remove(rules);
  } else {
    g_clr_scr();
    od_printf("The game is keno, and the rules are simple.  Just pick eight lucky\n\r");
    od_printf("numbers  -  from 1 to 80.  The house picks 20.  You're a winner if\n\r");
    od_printf("three or more of your numbers match the house's numbers.  Here is the\n\r");
    od_printf("payoff on a bet of just one gold piece ...\n\r");
    for (const char* line : kTable) od_printf("%s\n\r", line);
    od_printf("%s\n\r", kLast);
    Pause();
  }
  od_restore_screen(saved);
}

bool Keno_bet(int32_t* stake) {
  for (;;) {
    char question[120];
    std::snprintf(question, sizeof question,
                  "`cyan`How much of your `bright cyan`%ld`cyan` gold would you like to bet? `bright cyan`",
                  static_cast<long>(player.gold));
    GameQuestion wager;
    wager.title = "What's your wager?";
    wager.first = question;
    const int64_t amount = AskGameAmount(wager);

    if (amount == 0) {
      if (ZeroBetChoice("What did you want to bet?", nullptr) == 'L') return false;
      continue;
    }
    if (amount > player.gold) {
      GameNotice("What did you bet?", "You don't have enough gold to cover that bet.", nullptr, true);
      continue;
    }
    *stake = static_cast<int32_t>(amount);
    HoldStake(*stake);  // the caller's until the card is drawn
    if (GameGraphics()) {
      od_set_cursor(16, 63);
      od_printf("`bright white on blue`%ld", static_cast<long>(*stake));
    }
    return true;
  }
}

void Get_num(int16_t picks[8]) {
  for (int i = 0; i < kKenoPicks; ++i) picks[i] = 0;
  for (int i = 0; i < kKenoPicks; ++i) {
    for (;;) {
      char question[80];
      std::snprintf(question, sizeof question, "`cyan`Enter lucky number #`bright cyan`%d`cyan`: `bright cyan`",
                    i + 1);
      GameQuestion which;
      which.title = "Which numbers do you choose?";
      which.first = question;
      which.line_after = false;
      which.max_digits = 2;
      const int64_t number = AskGameAmount(which);
      if (number < 1 || number > kKenoNumbers) {
        GameNotice("Try another number", "Your numbers must be between 1 and 80.  Try again.", nullptr, true);
        continue;
      }
      if (KenoPicked(picks, static_cast<int16_t>(number))) {
        GameNotice("Try another number", "You have already chosen that number. Try again.", nullptr, true,
                   "You have already chosen that number. Try again!");
        continue;
      }
      picks[i] = static_cast<int16_t>(number);
      Display_num(picks[i], 1);
      break;
    }
  }
}

void Winnings(const int16_t picks[8], int32_t stake) {
  int16_t drawn[kKenoDraws];
  KenoDraw(drawn);
  // The card is decided by the draw: it is paid and written before it is
  // shown, so a caller who leaves while the numbers come up neither keeps nor
  // loses more.  At the top of the gold field only what fits is paid, and
  // that is what the caller is told.
  const int32_t gold_before = player.gold;
  Settlement settlement;
  settlement.stake = stake;
  settlement.caller_gold = KenoWin(stake, KenoMatches(picks, drawn, kKenoDraws));
  Settle(settlement);
  const int64_t win = static_cast<int64_t>(player.gold) - gold_before;
  void* window = nullptr;
  if (GameGraphics()) {
    window = GameWindow(20, 22, "Winning Keno Numbers");
    od_set_cursor(21, 7);
    od_printf("`cyan`Picks: ");
  }
  int matches = 0;
  for (int k = 0; k < kKenoDraws; ++k) {
    Display_num(drawn[k], 0);
    if (window != nullptr) {
      od_set_cursor(21, 14 + 3 * k);
      od_printf("`bright cyan`%2d", drawn[k]);
    }
    if (KenoPicked(picks, drawn[k])) {
      ++matches;
      Display_num(drawn[k], -5);
      if (window != nullptr) {
        od_set_cursor(21, 14 + 3 * k);
        od_printf("`bright red`%2d", drawn[k]);
      }
    }
    mswait(500);
  }
  if (window != nullptr) {
    KeyLine(22);
    od_window_remove(window);
  }

  if (GameGraphics()) {
    window = GameWindow(20, 22, "Final Standings");
    od_set_cursor(21, 7);
  } else {
    g_clr_scr();
  }
  od_printf("`cyan`You had `bright cyan`%d`cyan` matches and won `bright cyan`%ld`cyan` gold.\n\r",
            matches, static_cast<long>(win));
  if (window != nullptr) {
    KeyLine(22);
    od_window_remove(window);
  } else {
    Pause();
  }
}

void Keno() {
  g_clr_scr();
  if (GameGraphics()) {
    g_send_file("VORN0023");
    od_set_cursor(1, 1);
  }
  Keno_instruct();
  for (;;) {
    ShowCard();
    int32_t stake = 0;
    if (!Keno_bet(&stake)) break;
    int16_t picks[kKenoPicks];
    Get_num(picks);
    Winnings(picks, stake);

    GameQuestion again;
    again.title = "End of Game";
    again.first = "Do you wish to buy another card (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?";
    again.line_after = false;
    const char key = AskGame(again);
    WritePlayerInfo(player, player.account, kPlayerFile);
    if (key == 'N') break;
  }
}
