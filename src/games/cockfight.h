// The cockfights downstairs: single matches between two announced birds and
// eight-bird tournaments, with bets on the match, the champion and each fight.
#pragma once

#include <cstdint>

#include "games/cock_rules.h"
#include "games/cock_bets.h"
#include "games/cock_screen.h"

// The cockfight loop; returns when the caller quits.
void CockFight();

// A match with a bet between fight[0] (A) and fight[1] (B); the winner's
// number, or 0 when the caller left at the bet.  The fight is `drawn` when
// given (a tournament's fight, drawn with its bracket), otherwise drawn once
// the bet is placed; either way the bet is settled before the fight is shown.
int CockMatch(CockNames names, const int fight[2], int favourite, const CockFightDraw* drawn = nullptr);

// A whole tournament with its bet on the champion.
void CockTourney(CockNames names, const int fight[2], int favourite);

// Shows a tournament fight without a bet, drawn beforehand; the winner's number.
int CockTourneyFight(CockNames names, const CockFightDraw& draw);
