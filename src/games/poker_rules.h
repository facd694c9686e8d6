// Five-card stud's rules apart from the screen: the players at the table, the
// deck, the deal, the house ranking of hands, the winner, the antes and bets
// the players can cover, and the opponents' trips to their bank.
#pragma once

#include <cstdint>

inline constexpr int32_t kAnte = 20;
inline constexpr int32_t kBetLimit = 100000;
inline constexpr double kBankShare = 0.98;  // the bank's worth when the caller's means are judged
inline constexpr int kMaxPokerPlayers = 5;  // the caller and up to four opponents
inline constexpr int32_t kHouseRefill = 20000;
inline constexpr int32_t kOpponentWithdrawal = 5000;

// One player at the table.  Cards and category values use slots 1..5 and
// 1..10; slot 0 is unused.
struct PokerPlayer {
  char name[25];
  int16_t rank[6];    // 1..13: 2, 3, ..., 10, jack, queen, king, ace
  int16_t suit[6];    // 1 hearts, 2 clubs, 3 diamonds, 4 spades
  int16_t value[11];  // the hand's value in each ranking category, 0 when not of it
  int16_t record;     // the caller's record, or the opponent's in the non-player file
  int32_t bank;
  int32_t gold;
  PokerPlayer* next;
};

// Ranking categories, in the order they are compared.
enum PokerCategory : int {
  kRoyalFlush = 1, kStraightFlush, kFourOfAKind, kFullHouse, kFlush,
  kStraight, kThreeOfAKind, kTwoPair, kOnePair, kHighCard
};

// Slot n of the deck holds n while card n is in it, 0 once dealt.
void FillDeck(int16_t deck[53]);

// Card n's rank (n mod 13, 0 meaning 13) and suit ((n - 1) / 13 + 1).
void CardOf(int n, int16_t* rank, int16_t* suit);

// Deals five cards to every player from `first` on, card slot by card slot,
// each drawn as a random 0..51 plus 1 until it is still in the deck.
void DealHands(PokerPlayer* first, int16_t deck[53]);

// Fills one player's category values from his five cards, by the house rules
// (aces only high, no kickers).
void AnalyzeHand(PokerPlayer& player);

// The winner: the first category in which anybody has a value decides; the
// highest value in it wins, and of equal values the player earlier at the table.
PokerPlayer* PickWinner(PokerPlayer* first);

// True when the caller is too poor even for the ante: gold on hand plus 0.98
// of the bank below 20.
bool CannotPayAnte(int32_t gold, int32_t bank);

// True when a bet is more than gold on hand plus 0.98 of the bank.
bool CannotCover(int32_t bet, int32_t gold, int32_t bank);

// An opponent's one trip to the bank for `amount`: a bank below it is refilled
// by 20000 first; then 5000 (or the whole bank when it holds 5000 or less)
// moves to the gold on hand.
void OpponentWithdrawal(PokerPlayer& opponent, int32_t amount);
