// The cockfights downstairs: the game loop, a match with its bet, and a
// tournament with its bet on the champion and side bets on single fights.
// Every bet is decided and settled before its fight is shown.
#include "games/cockfight.h"

#include <cstdio>

#include "games/cock_fight.h"
#include "games/game_io.h"
#include "host/random.h"
#include "kit/od.h"

namespace {

// The odds line of fight A against B: "The odds are B to A that A will beat B
// this round." with the names, into `line`.
void OddsLine(CockNames names, const int fight[2], char* line, size_t size) {
  const int a = fight[0], b = fight[1];
  std::snprintf(line, size,
                "The odds are `bright cyan`%d`cyan` to `bright cyan`%d`cyan` that `bright cyan`%s`cyan` will beat "
                "`bright cyan`%s`cyan` this round.",
                b, a, names[a], names[b]);
}

// The fight the pit announces: two different birds drawn 1 to 8.
void DrawPair(int fight[2]) {
  fight[0] = g_rand(7) + 1;
  do {
    fight[1] = g_rand(7) + 1;
  } while (fight[1] == fight[0]);
}

// Match, tournament or quit: the key (M, T, Q or any other for the match).
char AskHowToBet(CockNames names, const int fight[2]) {
  char odds[200];
  OddsLine(names, fight, odds, sizeof odds);
  GameQuestion question;
  question.title = "How do you want to bet?";
  question.bottom = 23;
  question.first = odds;
  question.second = "Bet on this `bright cyan`M`cyan`)atch, `bright cyan`T`cyan`)ournament or `bright cyan`Q`cyan`)uit ? ";
  return AskGame(question);
}

// True when the caller stays for another game.
bool HangAround() {
  GameQuestion question;
  question.title = "End of Game";
  question.first = "Do you wish to hang around for the next tournament (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?";
  question.plain_first =
      "Do you want to hang around for the next tournament (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?";
  return AskGame(question) != 'N';
}

// Shows the chosen bird at `row`, `col` of the picture, takes the bet and
// shows it on the row below; false when the caller left at the bet.
bool ChooseAndBet(int row, int col, const char* bird, int32_t* bet) {
  ShowChoice(row, col, bird);
  if (!GetCockBet(bet)) return false;
  ShowBet(row + 1, col, *bet);
  return true;
}

}  // namespace

int CockMatch(CockNames names, const int fight[2], int favourite, const CockFightDraw* drawn) {
  const int a = fight[0], b = fight[1];
  ShowMatch(names, fight);
  char odds[200], which[120];
  OddsLine(names, fight, odds, sizeof odds);
  std::snprintf(which, sizeof which, "Bet on `bright cyan`1`cyan`) %s, or `bright cyan`2`cyan`) %s? ", names[a],
                names[b]);
  GameQuestion question;
  question.title = "Which cock?";
  question.bottom = 23;
  question.first = odds;
  question.second = which;
  question.plain_line_end = true;
  const int chosen = AskGame(question) == '2' ? b : a;
  int32_t bet = 0;
  if (!ChooseAndBet(5, 12, names[chosen], &bet)) return 0;

  // The whole fight is drawn and the bet settled and written before the
  // first blow is shown: leaving during the fight changes nothing.
  const CockFightDraw draw = drawn != nullptr ? *drawn : DrawCockFight(a, b, 1);
  const int winner = draw.winner;
  (void)favourite;  // the favourite is the lower number of the pair, as CockMatchWin takes it
  const int64_t winnings = SettleBet(winner == chosen ? CockMatchWin(chosen, a, b, bet) : 0, bet);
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

  GameQuestion question;
  question.title = "Which cock?";
  // The question's closing slot is given nothing to show.
  char which[128];
  std::snprintf(which, sizeof which,
                "Which cock do you bet will win the overall tournament `bright cyan`1`cyan` - `bright cyan`8`cyan`%s? ", "");
  question.first = which;
  question.keys = GameKeys::kAnswer;
  question.answers = "12345678";
  const int chosen = AskGame(question) - '0';
  int32_t bet = 0;
  if (!ChooseAndBet(17, 13, names[chosen], &bet)) return;

  // The whole bracket is fought out and the bet settled and written before
  // the first fight is shown: leaving during the tournament changes nothing.
  const CockTourneyDraw tourney = DrawCockTourney(slots);
  const int champion = tourney.champion;
  const int64_t winnings = SettleBet(champion == chosen ? CockTourneyWin(chosen, bet) : 0, bet);

  // Opening fights (stage 0), semi-finals (1), the final (2).
  int birds = kBirds;
  int fought = 0;
  for (int stage = 0; stage < 3; ++stage) {
    for (int i = 1; i < birds; i += 2) {
      const CockFightDraw& draw = tourney.fights[fought++];
      const int pair[2] = {draw.a, draw.b};
      ShowPairInBracket(names, pair);
      GameQuestion side_bet;
      side_bet.title = "Bet on this fight also?";
      side_bet.first =
          "`green`Would you like to place a wager on this fight (`bright green`y`green`/`bright green`N`green`)? ";
      int winner = 0;
      if (AskGame(side_bet) == 'Y') {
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
    int fight[2];
    DrawPair(fight);
    ShowPit(names, fight);
    const int favourite = fight[0] < fight[1] ? fight[0] : fight[1];
    if (first_game) {
      first_game = false;
      if (CockInstructions()) break;
    }
    const char key = AskHowToBet(names, fight);
    if (key == 'Q') break;
    if (key == 'T') {
      CockTourney(names, fight, favourite);
    } else {
      CockMatch(names, fight, favourite);
    }
    if (!HangAround()) break;
  }
}
