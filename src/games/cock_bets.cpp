// The cockfights' bets: the bet dialogue with its refusals, and the
// settlement of a decided bet.
#include "games/cock_bets.h"

#include "games/cock_rules.h"
#include "games/game_io.h"
#include "host/state.h"
#include "world/settlement.h"

// Asks until a bet passes CheckCockBet, then holds it and returns true. The only way out without a
// bet is choosing 'L' at a zero bet, which returns false with nothing held.
bool GetCockBet(int32_t* bet) {
  for (;;) {
    const BetQuestionText question = BetQuestion(player.gold);
    GameQuestion wager;
    wager.title = "Make your bet please";
    wager.first = question.styled;
    wager.plain_first = question.plain;
    wager.plain_line_end = true;
    wager.line_after = false;
    wager.max_digits = 10;
    // The amount stays 64-bit, up to ten digits, until CheckCockBet has ruled on it. Only a bet
    // within the maximum and the caller's gold is narrowed to int32.
    const int64_t typed = AskGameAmount(wager);

    // Every refusal shows its notice and loops back to the question with the gold re-read. Only
    // kOk leaves the switch.
    switch (CheckCockBet(typed, player.gold)) {
      case CockBet::kNegative:
        GameNotice("What did you bet?", "You can't bet negative gold.  Try again!", nullptr);
        continue;
      case CockBet::kZero:
        if (ZeroBetChoice("What did you bet?", "") == 'L') return false;
        continue;
      case CockBet::kOverMaximum:
        BetOverLimitNotice(kCockMaxBet);
        continue;
      case CockBet::kOverGold:
        BetNotCoveredNotice();
        continue;
      case CockBet::kOk:
        break;
    }
    *bet = static_cast<int32_t>(typed);
    HoldStake(*bet);  // the caller's until the fight is decided
    return true;
  }
}

// Returns the actual change in the caller's gold across Settle, measured after any limit of the
// gold field, rather than the winnings passed in.
int64_t SettleBet(int64_t winnings, int32_t bet) {
  const int32_t before = player.gold;
  Settlement settlement;
  settlement.stake = bet;
  settlement.caller_gold = winnings;
  Settle(settlement);
  return static_cast<int64_t>(player.gold) - before;
}
