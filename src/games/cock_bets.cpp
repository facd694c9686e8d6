// The cockfights' bets: the bet dialogue with its refusals, and the
// settlement of a decided bet.
#include "games/cock_bets.h"

#include <cstdio>

#include "games/cock_rules.h"
#include "games/game_io.h"
#include "host/state.h"
#include "world/settlement.h"

bool GetCockBet(int32_t* bet) {
  for (;;) {
    char question[120], plain_question[120];
    std::snprintf(question, sizeof question,
                  "How much of your `bright cyan`%ld`cyan` gold do you wish to bet? `bright cyan`",
                  static_cast<long>(player.gold));
    std::snprintf(plain_question, sizeof plain_question,
                  "How much of your `bright cyan`%ld`cyan` gold do you wish to bet?", static_cast<long>(player.gold));
    GameQuestion wager;
    wager.title = "Make your bet please";
    wager.first = question;
    wager.plain_first = plain_question;
    wager.plain_line_end = true;
    wager.line_after = false;
    wager.max_digits = 10;
    const int64_t typed = AskGameAmount(wager);

    switch (CheckCockBet(typed, player.gold)) {
      case CockBet::kNegative:
        GameNotice("What did you bet?", "You can't bet negative gold.  Try again!", nullptr);
        continue;
      case CockBet::kZero:
        if (ZeroBetChoice("What did you bet?", "") == 'L') return false;
        continue;
      case CockBet::kOverMaximum: {
        char line[80];
        std::snprintf(line, sizeof line,
                      "`cyan`The maximum bet is `bright cyan`%ld`cyan` gold.  Please bet again.",
                      static_cast<long>(kCockMaxBet));
        GameNotice("Please bet again.", line, nullptr);
        continue;
      }
      case CockBet::kOverGold:
        GameNotice("What did you bet?", "You don't have enough gold to cover that bet.",
                   "Please bet within your limits.");
        continue;
      case CockBet::kOk:
        break;
    }
    *bet = static_cast<int32_t>(typed);
    HoldStake(*bet);  // the caller's until the fight is decided
    return true;
  }
}

int64_t SettleBet(int64_t winnings, int32_t bet) {
  const int32_t before = player.gold;
  Settlement settlement;
  settlement.stake = bet;
  settlement.caller_gold = winnings;
  Settle(settlement);
  return static_cast<int64_t>(player.gold) - before;
}
