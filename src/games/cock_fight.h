// The cockfights' animation: a fight drawn beforehand, shown hit by hit on
// the life bars with blood on the pit floor, or as plain lines.
#pragma once

#include "games/cock_rules.h"

// Shows `draw` turn by turn: each hit takes a cell off the life bar on
// `bar_row` (with graphics) or prints a line.  With `blood` (a match) each
// hit spatters 0 to 3 marks and every turn 0 to 2 more, each followed by a
// wait of 0 to 50 ms, then 0 to 250 ms pass; without (a tournament fight
// with no bet) 0 to 300 ms pass per turn.  Draws nothing for the outcome.
void AnimateFight(CockNames names, const CockFightDraw& draw, int bar_row, bool blood);
