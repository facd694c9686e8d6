// The cockfights' bets: taking a bet within the house limits, and settling
// it once the fight or the tournament is decided.
#pragma once

#include <cstdint>

// Takes a bet into `bet`: true when placed (the gold is held for the open
// fight, see HoldStake), false when the caller chose to leave.
bool GetCockBet(int32_t* bet);

// The bet is decided: the winnings (0 for a lost bet) are paid and the
// record written before anything of the fight is shown.  Returns what was
// paid: the winnings, or less at the top of the gold field.
int64_t SettleBet(int64_t winnings, int32_t bet);
