// The cockfights' pictures and what stands on them: the pit, the match, the
// bracket, the result, and the rules.
#include "games/cock_screen.h"

#include <cstdio>
#include <cstring>

#include "games/game_io.h"
#include "kit/od.h"
#include "ui/menus.h"
#include "ui/screens.h"

void SendPicture(const char* name) {
  g_send_file(name);
  // The cursor is put back only for ANSI callers.
  if (od_control.user_ansi) od_set_cursor(1, 1);
}

void ShowMatch(CockNames names, const int fight[2]) {
  const int a = fight[0], b = fight[1];
  SendPicture("VORN0022");
  // In graphics the names go on row 4 at columns 41 and 59 and the numbers on row 6 at columns 37
  // and 55. CockMatch then animates the life bars on row 6.
  if (GameGraphics()) {
    od_set_cursor(4, 41);
    od_printf("`bright red`%s", names[a]);
    od_set_cursor(4, 59);
    od_printf("`bright red`%s", names[b]);
    od_set_cursor(6, 37);
    od_printf("`bright red`%d", a);
    od_set_cursor(6, 55);
    od_printf("`bright red`%d", b);
  } else {
    od_printf("Next fight:\n\r`bright red`%s\n\r", names[a]);
    od_printf("`bright red`%s\n\r", names[b]);
  }
}

// The callers pass row 5, column 12 for a match and row 17, column 13 for a tournament; ShowBet
// then writes on the row below.
void ShowChoice(int row, int col, const char* name) {
  if (GameGraphics()) {
    od_set_cursor(row, col);
    od_printf("`bright red`%s", name);
  } else {
    od_printf("Your choice: `bright red`%s\n\r", name);
  }
}

void ShowPit(CockNames names, const int fight[2]) {
  SendPicture("VORN0019");
  if (GameGraphics()) {
    for (int bird = 1; bird <= kBirds; ++bird) {
      // Birds 1 to 4 fill rows 6 to 9 in column 18, and birds 5 to 8 the same rows in column 35.
      // Bird 6, for example, lands on row 7, column 35.
      od_set_cursor(6 + (bird - 1) % 4, bird <= 4 ? 18 : 35);
      od_printf("`bright red`%s", names[bird]);
    }
    od_set_cursor(7, 51);
    od_printf("`bright red`%s", names[fight[0]]);
    od_set_cursor(9, 51);
    od_printf("`bright red`%s", names[fight[1]]);
  } else {
    for (int bird = 1; bird <= kBirds; ++bird) od_printf("Cock %d = %s\n\r", bird, names[bird]);
    od_printf("Next fight:\n\r`bright red`%s\n\r", names[fight[0]]);
    od_printf("`bright red`%s\n\r", names[fight[1]]);
  }
}

namespace {

// The pair about to fight on the bracket picture: the names on row 16, the
// numbers on row 18, each number followed by a life bar with `bars`.
void DrawBracketPair(CockNames names, const int fight[2], bool bars) {
  od_set_cursor(16, 41);
  // Padding names to 11 columns makes a shorter name cover the one from the previous pair in the
  // same place.
  od_printf("`bright red`%-11s", names[fight[0]]);
  od_set_cursor(16, 59);
  od_printf("`bright red`%-11s", names[fight[1]]);
  for (int side = 0; side < 2; ++side) {
    const int col = side == 0 ? 37 : 55;
    od_set_cursor(18, col);
    od_printf("`bright red`%d", fight[side]);
    if (bars) {
      // The life bar starts three columns after the bird's number; it is drawn only when `bars` is
      // set. ShowBracket leaves it off, and ShowPairInBracket puts it on.
      od_set_cursor(18, col + 3);
      DisplayImbedded(nullptr, POWER_BAR_ANSI, nullptr, nullptr);
    }
  }
}

}  // namespace

void ShowPairInBracket(CockNames names, const int fight[2]) {
  if (GameGraphics()) {
    DrawBracketPair(names, fight, true);
  } else {
    // Without graphics each pair starts on a cleared screen.
    g_clr_scr();
    od_printf("Next fight:\n\r`bright red`%s\n\r", names[fight[0]]);
    od_printf("`bright red`%s\n\r", names[fight[1]]);
  }
}

void ShowBracketWinner(CockNames names, int winner, int stage, int first_slot) {
  // Without graphics only the winner's name is printed; stage and first_slot are not used.
  if (!GameGraphics()) {
    g_clr_scr();
    od_printf("Winner is:\n\r`bright red`%s\n\r", names[winner]);
    return;
  }
  // These defaults place the final's winner, stage 2.
  int row = 7, number_col = 57, name_col = 60;
  if (stage == 0) {
    // For opening fights, first_slot 1, 3, 5, 7 gives rows 3, 5, 9 and 11; the second half sits
    // two rows lower.
    row = first_slot + (first_slot <= 3 ? 2 : 4);
    number_col = 23;
    name_col = 26;
  } else if (stage == 1) {
    // For semi-finals, first_slot 1 gives row 6 and 3 gives row 8.
    row = first_slot + 5;
    number_col = 40;
    name_col = 43;
  }
  od_set_cursor(row, number_col);
  od_printf("`bright red`%d", winner);
  od_set_cursor(row, name_col);
  od_printf("`bright red`%-11s", names[winner]);
}

void ShowBracket(CockNames names, const int16_t slots[kBirds + 1]) {
  if (GameGraphics()) {
    for (int k = 1; k <= kBirds; ++k) {
      // Rows leave a gap after each pair: slots 1 to 8 land on rows 2, 3, 5, 6, 8, 9, 11 and 12.
      const int row = k + 1 + (k - 1) / 2;
      od_set_cursor(row, 6);
      od_printf("`bright red`%d", slots[k]);
      od_set_cursor(row, 9);
      od_printf("`bright red`%-11s", names[slots[k]]);
    }
    // The slots are int16_t while DrawBracketPair takes int[2], so the first pair is copied over.
    const int first[2] = {slots[1], slots[2]};
    DrawBracketPair(names, first, false);
    return;
  }
  od_printf("`Bright cyan`This Tournaments First Round Brackets are:\n\r");
  for (int fight = 1; fight <= 4; ++fight) {
    const int a = slots[2 * fight - 1], b = slots[2 * fight];
    od_printf("`Bright Cyan`Fight %d:\n\r", fight);
    od_printf("`bright red`%d - %s\n\r", a, names[a]);
    od_printf("`bright red`%d - %s\n\r\n\r", b, names[b]);
  }
  od_printf("Next fight:\n\r`bright red`%s\n\r", names[slots[1]]);
  od_printf("`bright red`%s\n\r", names[slots[2]]);
}

void ShowBet(int row, int col, int32_t bet) {
  if (GameGraphics()) {
    od_set_cursor(row, col);
    // The cast matches %ld whatever width long has.
    od_printf("`bright red`%ld", static_cast<long>(bet));
  } else {
    od_printf("Your bet: `bright red`%ld\n\r", static_cast<long>(bet));
  }
}

void AnnounceWinner(const char* winner, int64_t winnings, const char* contest) {
  SendPicture("VORN0021");
  // GetCockDeath's buffer is overwritten by its next call; here the line is used at once by
  // GameNotice.
  const char* line = GetCockDeath(winner);
  char won[96];
  // Only the exact string "Tournament" picks the tournament wording for winnings. A loss prints
  // `contest` as given.
  const bool tournament = std::strcmp(contest, "Tournament") == 0;
  if (winnings > 0) {
    std::snprintf(won, sizeof won,
                  tournament ? "You won `bright cyan`%ld`cyan` gold on the Tournament."
                             : "You won `bright cyan`%ld`cyan` gold on the match.",
                  static_cast<long>(winnings));
  } else {
    std::snprintf(won, sizeof won, "You didn't win any money on this %s.", contest);
  }
  GameNotice("We have a winner!", line, won);
}

bool CockInstructions() {
  GameQuestion offer;
  offer.title = "Show Instructions?";
  offer.first = "`green`Would you like instructions (`bright green`y`green`/`bright green`N`green`) or `bright green`Q`green`)uit?";
  const char key = AskGame(offer);
  // Any key other than Q or Y declines the rules without quitting.
  if (key == 'Q') return true;
  if (key != 'Y') return false;

  if (GameGraphics()) {
    static const char* const kRules[] = {
        "The cock fights are an outlawed sport, so we must enjoy them down ",
        "here. If a raid should occur, be sure to take the back way out of",
        "`bright red`V`red`orna's`cyan` to avoid any embarrassments.  As for the way we play the ",
        "games, each guest may bet on one of the birds participating in the",
        "next fight, or bet on which cock will win the tournament.  The odds",
        "of a fowl winning an individual fight are determined from the birds'",
        "ranking.  Payoff on a bet for the favorite (better odds of winning)",
        "is always 2 to 1.  Payoff for the other bird is the difference of ",
        "the birds' rank plus one. So if you bet that bird 9 will beat bird 2",
        "and it happens, the payoff is 8 times your bet.  Tournament payoffs",
        "are double the birds current rank.  If you bet bird 6 will win the ",
        "tournament, and it happens your payoff is 12 times your bet!  So ",
        "betting on long shots could prove very rewarding.  Since you are new",
        "here, your seat is way in back, but you should still see some blood."};
    // The window spans rows 7 to 22. The 14 lines fill rows 8 to 21, and the key prompt takes row
    // 22, so the count of 14 must match kRules.
    void* rules = GameWindow(7, 22, "Vorna's Cock Fighting Rules");
    for (int i = 0; i < 14; ++i) {
      od_set_cursor(8 + i, 7);
      od_print_text(kRules[i]);
    }
    KeyLine(22);
    od_window_remove(rules);
  } else {
    g_clr_scr();
    static const char* const kRules[] = {
        "`bright cyan`Vorna's Cock Fighting Rules",
        "The cock fights are an outlawed sport, so we must enjoy them down here. If",
        "a raid should occur, be sure to take the back way out of `bright red`V`red`orna's`bright blue` to avoid",
        "any embarrasments.  As for the way we play the games, each guest may bet on",
        "one of the birds participating in the next fight, or bet on which cock will",
        "win the tournament.  The odds of a fowl winning an individual fight are",
        "determined from the birds ranking.  Payoff on a bet for the favorite ",
        "(better odds of winning) is always 2 to 1.  Payoff for the other bird is",
        "the difference of the birds rank plus one.  So if you bet that bird 9 will",
        "beat bird 2 and it happens, the payoff is 8 times your bet.  Tournament",
        "payoffs are double the birds current rank.  If you bet bird 6 will win the",
        "tournament, and it happens your payoff is 12 times your bet!  So you see,",
        "betting on long shots could prove very rewarding."};
    for (const char* line : kRules) od_print_text(line);
    Pause();
  }
  return false;
}
