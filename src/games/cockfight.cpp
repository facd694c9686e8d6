// The cockfights' screens and dialogues: the pit, the bets, the animated
// fights with life bars and blood, the bracket and the payouts.
#include "games/cockfight.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "games/game_io.h"
#include "host/player_io.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/settlement.h"

namespace {

void SendPicture(const char* name) {
  g_send_file(name);
  if (od_control.user_ansi) od_set_cursor(1, 1);
}

// A window with one or two lines and the press-any-key line, or the lines
// and a pause without graphics.
void Notice(const char* title, const char* first, const char* second) {
  if (GameGraphics()) {
    void* window = GameWindow(20, second != nullptr ? 23 : 22, title);
    od_set_cursor(21, 7);
    od_print_text(first);
    if (second != nullptr) {
      od_set_cursor(22, 7);
      od_print_text(second);
    }
    KeyLine(second != nullptr ? 23 : 22);
    od_window_remove(window);
  } else {
    od_print_text(first);
    od_printf("\n\r");
    if (second != nullptr) {
      od_print_text(second);
      od_printf("\n\r");
    }
    Pause();
  }
}

void BloodMark() {
  const int row = g_rand(9) + 14;
  const int col = g_rand(74) + 1;
  od_set_cursor(row, col);
  od_printf("`bright red`%c", 176 + g_rand(2));
}

// Shows a hit: the life bar loses a cell (on `bar_row`), or a line without graphics.
void ShowHit(CockNames names, const CockBout& bout, int hit, int bar_row) {
  const bool a_hit = hit == 1;
  const int hits = a_hit ? bout.hits_a : bout.hits_b;
  if (GameGraphics()) {
    od_set_cursor(bar_row, hits / 2 + (a_hit ? 41 : 59));
    od_printf("`bright red` ");
  } else {
    od_printf("`bright red`%s`red` was hit: `bright red`%d`red` hits left\n\r",
              names[a_hit ? bout.a : bout.b], hits);
  }
}

// Shows a drawn fight turn by turn: each hit on the life bars (row
// `bar_row`) or as a line; with `blood`, the marks and waits of a match,
// otherwise the tournament's plain wait.
void AnimateFight(CockNames names, const CockFightDraw& draw, int bar_row, bool blood) {
  CockBout bout;
  bout.a = draw.a;
  bout.b = draw.b;
  for (const int8_t hit : draw.turns) {
    if (hit == 1) --bout.hits_a;
    if (hit == 2) --bout.hits_b;
    if (hit != 0) {
      ShowHit(names, bout, hit, bar_row);
      if (blood) {
        for (int marks = g_rand(3); marks > 0; --marks) BloodMark();
      }
    }
    if (blood) {
      for (int marks = g_rand(2); marks > 0; --marks) {
        BloodMark();
        mswait(g_rand(50));
      }
      mswait(g_rand(250));
    } else {
      mswait(g_rand(300));
    }
  }
}

void ShowPairInBracket(CockNames names, const int fight[2]) {
  if (GameGraphics()) {
    od_set_cursor(16, 41);
    od_printf("`bright red`%-11s", names[fight[0]]);
    od_set_cursor(16, 59);
    od_printf("`bright red`%-11s", names[fight[1]]);
    od_set_cursor(18, 37);
    od_printf("`bright red`%d", fight[0]);
    od_set_cursor(18, 40);
    DisplayImbedded(nullptr, POWER_BAR_ANSI, nullptr, nullptr);
    od_set_cursor(18, 55);
    od_printf("`bright red`%d", fight[1]);
    od_set_cursor(18, 58);
    DisplayImbedded(nullptr, POWER_BAR_ANSI, nullptr, nullptr);
  } else {
    g_clr_scr();
    od_printf("Next fight:\n\r`bright red`%s\n\r", names[fight[0]]);
    od_printf("`bright red`%s\n\r", names[fight[1]]);
  }
}

// Shows the winner of a bracket fight in the next stage; `first_slot` is the
// fight's first slot (1, 3, 5, 7 opening; 1, 3 semi-final; 0 the final).
void ShowBracketWinner(CockNames names, int winner, int stage, int first_slot) {
  if (!GameGraphics()) {
    g_clr_scr();
    od_printf("Winner is:\n\r`bright red`%s\n\r", names[winner]);
    return;
  }
  int row = 7, number_col = 57, name_col = 60;
  if (stage == 0) {
    row = first_slot + (first_slot <= 3 ? 2 : 4);
    number_col = 23;
    name_col = 26;
  } else if (stage == 1) {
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
      const int row = k + 1 + (k - 1) / 2;
      od_set_cursor(row, 6);
      od_printf("`bright red`%d", slots[k]);
      od_set_cursor(row, 9);
      od_printf("`bright red`%-11s", names[slots[k]]);
    }
    const int first[2] = {slots[1], slots[2]};
    od_set_cursor(16, 41);
    od_printf("`bright red`%-11s", names[first[0]]);
    od_set_cursor(16, 59);
    od_printf("`bright red`%-11s", names[first[1]]);
    od_set_cursor(18, 37);
    od_printf("`bright red`%d", first[0]);
    od_set_cursor(18, 55);
    od_printf("`bright red`%d", first[1]);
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

// A decided bet: the winnings (if any) are added and written, and the bet is
// no longer open, so leaving at the result window changes nothing more.
void SettleBet(int64_t winnings, int32_t bet) {
  Settlement settlement;
  settlement.stake = bet;
  settlement.caller_gold = winnings;
  Settle(settlement);
}

// The bet beside the chosen bird on the picture at `row`, `col`, or as a line.
void ShowBet(int row, int col, int32_t bet) {
  if (GameGraphics()) {
    od_set_cursor(row, col);
    od_printf("`bright red`%ld", static_cast<long>(bet));
  } else {
    od_printf("Your bet: `bright red`%ld\n\r", static_cast<long>(bet));
  }
}

// The winner's death line and what the bet brought on this `contest`
// ("match" or "Tournament").
void AnnounceWinner(const char* winner, int64_t winnings, const char* contest) {
  SendPicture("VORN0021");
  const char* line = GetCockDeath(winner);
  char won[96];
  const bool tournament = std::strcmp(contest, "Tournament") == 0;
  if (winnings > 0) {
    std::snprintf(won, sizeof won,
                  tournament ? "You won `bright cyan`%ld`cyan` gold on the Tournament."
                             : "You won `bright cyan`%ld`cyan` gold on the match.",
                  static_cast<long>(winnings));
  } else {
    std::snprintf(won, sizeof won, "You didn't win any money on this %s.", contest);
  }
  Notice("We have a winner!", line, won);
}

}  // namespace

int CockInstructions() {
  void* window = nullptr;
  if (GameGraphics()) {
    window = GameWindow(20, 22, "Show Instructions?");
    od_set_cursor(21, 7);
  }
  od_printf("`green`Would you like instructions (`bright green`y`green`/`bright green`N`green`) or `bright green`Q`green`)uit?");
  const char key = GetMenu();
  if (window != nullptr) {
    od_window_remove(window);
  } else {
    od_printf("\n\r");
  }
  if (key == 'Q') return 1;
  if (key != 'Y') return 0;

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
  return 0;
}

int GetCockBet(int32_t* bet) {
  for (;;) {
    void* window = nullptr;
    if (GameGraphics()) {
      window = GameWindow(20, 22, "Make your bet please");
      od_set_cursor(21, 7);
      od_printf("How much of your `bright cyan`%ld`cyan` gold do you wish to bet? `bright cyan`",
                static_cast<long>(player.gold));
    } else {
      od_printf("How much of your `bright cyan`%ld`cyan` gold do you wish to bet?\n\r",
                static_cast<long>(player.gold));
    }
    const int64_t typed = ReadDigits(10);
    if (window != nullptr) od_window_remove(window);

    switch (CheckCockBet(typed, player.gold)) {
      case CockBet::kNegative:
        Notice("What did you bet?", "You can't bet negative gold.  Try again!", nullptr);
        continue;
      case CockBet::kZero:
        if (ZeroBetChoice("What did you bet?", "") == 'L') return 0;
        continue;
      case CockBet::kOverMaximum: {
        char line[80];
        std::snprintf(line, sizeof line,
                      "`cyan`The maximum bet is `bright cyan`%ld`cyan` gold.  Please bet again.",
                      static_cast<long>(kCockMaxBet));
        Notice("Please bet again.", line, nullptr);
        continue;
      }
      case CockBet::kOverGold:
        Notice("What did you bet?", "You don't have enough gold to cover that bet.",
               "Please bet within your limits.");
        continue;
      case CockBet::kOk:
        break;
    }
    *bet = static_cast<int32_t>(typed);
    HoldStake(*bet);  // the caller's until the fight is decided
    return 1;
  }
}

int CockMatch(CockNames names, const int fight[2], int favourite, const CockFightDraw* drawn) {
  const int a = fight[0], b = fight[1];
  SendPicture("VORN0022");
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

  void* window = nullptr;
  if (GameGraphics()) {
    window = GameWindow(20, 23, "Which cock?");
    od_set_cursor(21, 7);
  }
  od_printf("The odds are `bright cyan`%d`cyan` to `bright cyan`%d`cyan` that `bright cyan`%s`cyan` will beat `bright cyan`%s`cyan` this round.",
            b, a, names[a], names[b]);
  if (window != nullptr) {
    od_set_cursor(22, 7);
  } else {
    od_printf("\n\r");
  }
  od_printf("Bet on `bright cyan`1`cyan`) %s, or `bright cyan`2`cyan`) %s? ", names[a], names[b]);
  if (window == nullptr) od_printf("\n\r");
  const char key = GetMenu();
  if (window != nullptr) {
    od_window_remove(window);
  } else {
    od_printf("\n\r");
  }
  const int chosen = key == '2' ? b : a;

  if (GameGraphics()) {
    od_set_cursor(5, 12);
    od_printf("`bright red`%s", names[chosen]);
  } else {
    od_printf("Your choice: `bright red`%s\n\r", names[chosen]);
  }
  int32_t bet = 0;
  if (GetCockBet(&bet) == 0) return 0;
  ShowBet(6, 12, bet);

  // The whole fight is drawn and the bet settled and written before the
  // first blow is shown: leaving during the fight changes nothing.
  const CockFightDraw draw = drawn != nullptr ? *drawn : DrawCockFight(a, b, 1);
  const int winner = draw.winner;
  const int64_t winnings = winner == chosen ? CockMatchWin(chosen, a, b, bet) : 0;
  (void)favourite;  // the favourite is the lower number of the pair, as CockMatchWin takes it
  SettleBet(winnings, bet);
  AnimateFight(names, draw, 6, true);

  AnnounceWinner(names[winner], winnings, "match");
  return winner;
}

int CockTourneyFight(CockNames names, const CockFightDraw& draw) {
  AnimateFight(names, draw, 18, false);
  return draw.winner;
}

void CockTourney(CockNames names, const int fight[2], int favourite) {
  (void)fight;
  (void)favourite;
  SendPicture("VORN0020");
  int16_t slots[kBirds + 1];
  SeedBracket(slots);
  ShowBracket(names, slots);

  void* window = nullptr;
  if (GameGraphics()) {
    window = GameWindow(20, 22, "Which cock?");
    od_set_cursor(21, 7);
  }
  // The question's closing slot is given nothing to show.
  od_printf("Which cock do you bet will win the overall tournament `bright cyan`1`cyan` - `bright cyan`8`cyan`%s? ", "");
  const int chosen = od_get_answer("12345678") - '0';
  if (window != nullptr) {
    od_window_remove(window);
    od_set_cursor(17, 13);
    od_printf("`bright red`%s", names[chosen]);
  } else {
    od_printf("\n\r");
    od_printf("Your choice: `bright red`%s\n\r", names[chosen]);
  }

  int32_t bet = 0;
  if (GetCockBet(&bet) == 0) return;
  ShowBet(18, 13, bet);

  // The whole bracket is fought out and the bet settled and written before
  // the first fight is shown: leaving during the tournament changes nothing.
  const CockTourneyDraw tourney = DrawCockTourney(slots);
  const int champion = tourney.champion;
  const int64_t winnings = champion == chosen ? CockTourneyWin(chosen, bet) : 0;
  SettleBet(winnings, bet);

  // Opening fights (stage 0), semi-finals (1), the final (2).
  int birds = kBirds;
  int fought = 0;
  for (int stage = 0; stage < 3; ++stage) {
    for (int i = 1; i < birds; i += 2) {
      const CockFightDraw& draw = tourney.fights[fought++];
      const int pair[2] = {draw.a, draw.b};
      ShowPairInBracket(names, pair);
      window = nullptr;
      if (GameGraphics()) {
        window = GameWindow(20, 22, "Bet on this fight also?");
        od_set_cursor(21, 7);
      }
      od_printf("`green`Would you like to place a wager on this fight (`bright green`y`green`/`bright green`N`green`)? ");
      const char key = GetMenu();
      if (window != nullptr) {
        od_window_remove(window);
      } else {
        od_printf("\n\r");
      }
      int winner = 0;
      if (key == 'Y') {
        unsigned char saved[OD_SCREEN_BUFFER_SIZE];
        od_save_screen(saved);
        winner = CockMatch(names, pair, pair[0] < pair[1] ? pair[0] : pair[1], &draw);
        od_restore_screen(saved);
      }
      // No side bet, or the caller left at it: the pair fights all the same.
      if (winner == 0) winner = CockTourneyFight(names, draw);
      ShowBracketWinner(names, winner, stage, stage == 2 ? 0 : i);
    }
    birds /= 2;
  }

  AnnounceWinner(names[champion], winnings, "Tournament");
}

void CockFight() {
  bool first_game = true;
  for (;;) {
    CockNames names;
    NameBirds(names);
    SendPicture("VORN0019");
    if (GameGraphics()) {
      for (int bird = 1; bird <= kBirds; ++bird) {
        od_set_cursor(6 + (bird - 1) % 4, bird <= 4 ? 18 : 35);
        od_printf("`bright red`%s", names[bird]);
      }
    } else {
      for (int bird = 1; bird <= kBirds; ++bird) od_printf("Cock %d = %s\n\r", bird, names[bird]);
    }
    const int a = g_rand(7) + 1;
    int b;
    do {
      b = g_rand(7) + 1;
    } while (b == a);
    if (GameGraphics()) {
      od_set_cursor(7, 51);
      od_printf("`bright red`%s", names[a]);
      od_set_cursor(9, 51);
      od_printf("`bright red`%s", names[b]);
    } else {
      od_printf("Next fight:\n\r`bright red`%s\n\r", names[a]);
      od_printf("`bright red`%s\n\r", names[b]);
    }
    const int favourite = a < b ? a : b;
    const int fight[2] = {a, b};

    if (first_game) {
      first_game = false;
      if (CockInstructions() == 1) break;
    }

    void* window = nullptr;
    if (GameGraphics()) {
      window = GameWindow(20, 23, "How do you want to bet?");
      od_set_cursor(21, 7);
    }
    od_printf("The odds are `bright cyan`%d`cyan` to `bright cyan`%d`cyan` that `bright cyan`%s`cyan` will beat `bright cyan`%s`cyan` this round.",
              b, a, names[a], names[b]);
    if (window != nullptr) {
      od_set_cursor(22, 7);
    } else {
      od_printf("\n\r");
    }
    od_printf("Bet on this `bright cyan`M`cyan`)atch, `bright cyan`T`cyan`)ournament or `bright cyan`Q`cyan`)uit ? ");
    const char key = GetMenu();
    if (window != nullptr) {
      od_window_remove(window);
    } else {
      od_printf("\n\r");
    }
    if (key == 'Q') break;
    if (key == 'T') {
      CockTourney(names, fight, favourite);
    } else {
      CockMatch(names, fight, favourite);
    }

    window = nullptr;
    if (GameGraphics()) {
      window = GameWindow(20, 22, "End of Game");
      od_set_cursor(21, 7);
      od_printf("Do you wish to hang around for the next tournament (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?");
    } else {
      od_printf("Do you want to hang around for the next tournament (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?");
    }
    const char again = GetMenu();
    if (window != nullptr) {
      od_window_remove(window);
    } else {
      od_printf("\n\r");
    }
    if (again == 'N') break;
  }
}
